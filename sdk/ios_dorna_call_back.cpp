/*
 * Receives string messages from the iOS side and hands them on: login, logout and video results to
 * PonaSDKCallback, the user id to SDKManager. Login state is also kept in the Logo preference. The
 * operations are registered by name both on the component and for the host, so a rename has to
 * reach both lists and the native caller.
 */
#include "sdk/ios_dorna_call_back.h"

#include "engine/platform/host_operations.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/preferences.h"
#include "engine/runtime/type_registry.h"
#include "sdk/pona_sdk_callback.h"
#include "sdk/sdk_manager.h"

ENGINE_COMPONENT(IosDornaCallBack) {
  t.Op("LogoInCallBack", &IosDornaCallBack::LogoInCallBack)
      .Op("LogoOutCallBack", &IosDornaCallBack::LogoOutCallBack)
      .Op("ShowVideoCallBack", &IosDornaCallBack::ShowVideoCallBack)
      .Op("GetUID", &IosDornaCallBack::GetUID);
}
// The iOS native side calls exactly these.
HOST_OPERATION(IosDornaCallBack, LogoInCallBack);
HOST_OPERATION(IosDornaCallBack, LogoOutCallBack);
HOST_OPERATION(IosDornaCallBack, ShowVideoCallBack);
HOST_OPERATION(IosDornaCallBack, GetUID);

// The object outlives scene changes, so a host call that arrives after a level load still has its
// receiver.
void IosDornaCallBack::OnCreate() { engine::KeepAcrossSceneLoads(&gameObject()); }

void IosDornaCallBack::LogoInCallBack(std::string msg) {
  // Only the exact text 200 is success; anything else, empty text included, reports failure and
  // leaves the stored Logo value as it was.
  if (msg == "200") {
    engine::Log::Info("回调登录成功");
    engine::Prefs::SetInt("Logo", 100);
    // Written before the callback, so a login handler that reads the preference already finds 100.
    engine::Prefs::Save();
    PonaSDKCallback::InitCallback().OnLoginSuccess();
  } else {
    PonaSDKCallback::InitCallback().OnLoginFail();
    engine::Log::Info("回调登录失败");
  }
}

void IosDornaCallBack::LogoOutCallBack(std::string) {
  engine::Prefs::SetInt("Logo", 0);
  engine::Prefs::Save();
  engine::Log::Info("回调登出");
  PonaSDKCallback::InitCallback().OnLoginOut();
}

void IosDornaCallBack::ShowVideoCallBack(std::string msg) {
  PonaSDKCallback::InitCallback().OnRewardVideo(msg);
  engine::Log::Info("播放激励视频回调");
}

void IosDornaCallBack::GetUID(std::string msg) {
  SDKManager::Instance().uid = msg;
  engine::Log::Info("uid为" + msg);
}
