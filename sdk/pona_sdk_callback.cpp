/*
 * Turns one text message from the Android host into at most one callback firing.
 * recieveMessageFromAndroid decodes the envelope into a type code and a msg text, Dowork picks the
 * case by code and parses msg further where the slot takes several values, and the On... methods
 * fire the matching slot of the current PonaSDKInterface. A successful login also stores the user
 * id in SDKManager. InitCallback supplies the shared receiver, through which other code reaches
 * IsLogin.
 */
#include "sdk/pona_sdk_callback.h"

#include "engine/platform/host_operations.h"
#include "engine/platform/host_service.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/type_registry.h"
#include "sdk/from_android.h"
#include "sdk/host_message.h"
#include "sdk/pona_sdk_interface.h"
#include "sdk/sdk_manager.h"

ENGINE_COMPONENT(PonaSDKCallback) { t.Op("recieveMessageFromAndroid", &PonaSDKCallback::recieveMessageFromAndroid); }
// The one operation the Android host calls.
HOST_OPERATION(PonaSDKCallback, recieveMessageFromAndroid);

namespace {
// Calls a slot through a copy, so a handler that rebinds its own slot finishes safely.
template <class Slot, class... A>
void Fire(const Slot& slot, A&&... args) {
  // An unbound slot is skipped, since calling an empty std::function throws
  // std::bad_function_call.
  if (!slot) return;
  // The copy also outlives the slot if the handler replaces the whole implementation through
  // Choose or Use.
  Slot handler = slot;
  handler(std::forward<A>(args)...);
}
}  // namespace

PonaSDKCallback& PonaSDKCallback::InitCallback() {
  // Held for the whole find-or-create, so two threads cannot both create a receiver. The mutex is
  // not recursive: nothing run inside this block may call InitCallback again.
  std::lock_guard<std::mutex> lock(_lock);
  if (!_instance) {
    engine::Engine& e = engine::Engine::Current();
    if (engine::GameObject* found = e.Find(kObjectName)) {
      PonaSDKCallback* c = found->GetComponent<PonaSDKCallback>();
      // An object of that name without the receiver still takes the host's answers.
      _instance = c ? c : found->AddComponent<PonaSDKCallback>();
    } else {
      // Only an object created here is marked to survive scene loads; one that was found is left
      // as it is.
      engine::GameObject* o = e.CreateObject(kObjectName);
      _instance = o->AddComponent<PonaSDKCallback>();
      e.KeepAcrossSceneLoads(o);
    }
    e.Service<engine::HostService>();  // the host's messages now reach this engine
  }
  return *_instance;
}

void PonaSDKCallback::DecodeError(const std::string& reason) {
  engine::Log::Error("主机消息无法解析/Host message not decoded: " + reason);
}

void PonaSDKCallback::recieveMessageFromAndroid(std::string data) {
  HostMessage m;
  std::string err;
  if (!HostMessage::Decode(data, m, err)) return DecodeError(err);
  // msg is still plain text after this first decode; its format depends on the type and is left to
  // Dowork.
  Dowork(m.type, m.msg);
}

void PonaSDKCallback::Dowork(int Type, const std::string& msg) {
  std::string err;
  switch (Type) {
    case FromAndroid::InitSDKSuccessful:
      engine::Log::Info("Dorna InitSDKSuccessful ================================= KWBSDK =============================== 调用成功");
      OnInitSDKSuccessful();
      break;
    case FromAndroid::InitSDKFail:
      engine::Log::Info("Dorna InitSDKFail ================================= KWBSDK =============================== 调用失败");
      OnInitSDKFail();
      break;
    case FromAndroid::LoginSuccess: {
      engine::Log::Info("Dorna LoginSuccess=================================KWBSDK===============================调用成功");
      OnLoginSuccess();  // runs while the facade still holds the previous user id
      SDKManager& manager = SDKManager::Instance();
      // Stored even when no login handler is bound, but not if the handler throws, because the
      // exception leaves Dowork first.
      manager.uid = msg;
      engine::Log::Info("uid为" + manager.uid);
      break;
    }
    case FromAndroid::LoginFail:
      engine::Log::Info("Dorna LoginFail====================================KWBSDK===============================调用失败");
      OnLoginFail();
      break;
    case FromAndroid::PayResult: {
      HostMessage::Pay p;
      // Second decode: the msg of a pay result is itself structured text, and a failure returns
      // before the slot fires.
      if (!HostMessage::ParsePay(msg, p, err)) return DecodeError(err);
      OnPayResult(p.code, p.productId, p.orderId);
      break;
    }
    case FromAndroid::onRedeemResult: {
      HostMessage::Redeem r;
      if (!HostMessage::ParseRedeem(msg, r, err)) return DecodeError(err);
      OnRedeemResult(r.propNumber, r.propType, r.msg);
      break;
    }
    // The msg text goes to the handler unparsed; the same holds for the resource and archive
    // cases.
    case FromAndroid::onResult: OnRewardVideo(msg); break;
    case FromAndroid::onResourceResult: OnResourceResult(msg); break;
    case FromAndroid::LogOut: OnLoginOut(); break;
    case FromAndroid::onSwitchAccount: OnSwitchAccount(); break;
    case FromAndroid::GameArchive: OnGameArchiveResult(msg); break;
    case FromAndroid::OnSelectResult: {
      HostMessage::BlockedWords b;
      if (!HostMessage::ParseBlockedWords(msg, b, err)) return DecodeError(err);
      OnBlockedWordsResult(b.reqSuccess, b.isContain);
      break;
    }
    default: break;  // 4, 11 and unknown codes are accepted and ignored
  }
}

// The slot is looked up at each firing, so a handler must be bound on the implementation in place
// when the answer arrives.
void PonaSDKCallback::OnInitSDKSuccessful() { Fire(PonaSDKInterface::Instance().OnInitSDKSuccessful); }
void PonaSDKCallback::OnInitSDKFail() { Fire(PonaSDKInterface::Instance().OnInitSDKFail); }

void PonaSDKCallback::OnLoginSuccess() {
  auto& slot = PonaSDKInterface::Instance().OnLoginSuccess;
  if (!slot) return;  // no handler: the flag is left alone
  // The flag is set only after the handler returns, so the handler still sees the old IsLogin, and
  // one that throws skips the assignment. Do not use slot after this call: it dangles if the
  // handler swapped the implementation.
  Fire(slot);
  IsLogin = true;
}

void PonaSDKCallback::OnLoginFail() { Fire(PonaSDKInterface::Instance().OnLoginFail); }
void PonaSDKCallback::OnLoginOut() { Fire(PonaSDKInterface::Instance().OnLoginOut); }
void PonaSDKCallback::OnSwitchAccount() { Fire(PonaSDKInterface::Instance().OnSwitchAccount); }
void PonaSDKCallback::OnRewardVideo(const std::string& code) { Fire(PonaSDKInterface::Instance().OnRewardVideo, code); }
void PonaSDKCallback::OnResourceResult(const std::string& msg) { Fire(PonaSDKInterface::Instance().OnResourceResult, msg); }
void PonaSDKCallback::OnGameArchiveResult(const std::string& msg) {
  Fire(PonaSDKInterface::Instance().OnGameArchiveResult, msg);
}
void PonaSDKCallback::OnPayResult(int code, const std::string& productId, const std::string& orderId) {
  Fire(PonaSDKInterface::Instance().OnPayResult, code, productId, orderId);
}
void PonaSDKCallback::OnRedeemResult(int propNumber, const std::string& propType, const std::string& msg) {
  Fire(PonaSDKInterface::Instance().OnRedeemResult, propNumber, propType, msg);
}
void PonaSDKCallback::OnBlockedWordsResult(bool reqSuccess, bool isContain) {
  Fire(PonaSDKInterface::Instance().OnBlockedWordsResult, reqSuccess, isContain);
}
