#pragma once
// The receiver of the Android host's answers, on the scene object "QelReceive".
// Guarantees: each inbound message is decoded whole before anything happens; a message that
// does not decode writes one error line and fires no slot, and the next message is handled
// normally. A decoded message fires the matching slot of PonaSDKInterface::Instance(), if
// bound. A failure inside a bound handler is not caught here (the engine logs it).
// It also owns the process's login flag IsLogin.
// Main thread only, except InitCallback's lookup, which is done under _lock.
#include <mutex>
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"

class PonaSDKCallback : public engine::Component {
 public:
  static constexpr const char* kObjectName = "QelReceive";

  // Finds or creates the receiver.
  static PonaSDKCallback& InitCallback();

  bool IsLogin = false;

  // Entry point of one inbound host message (a JSON object text).
  void recieveMessageFromAndroid(std::string data);
  void Dowork(int Type, const std::string& msg);

  void OnInitSDKSuccessful();
  void OnInitSDKFail();
  void OnLoginSuccess();
  void OnLoginFail();
  void OnLoginOut();
  void OnSwitchAccount();
  void OnRewardVideo(const std::string& code);
  void OnResourceResult(const std::string& msg);
  void OnGameArchiveResult(const std::string& msg);
  void OnPayResult(int code, const std::string& productId, const std::string& orderId);
  void OnRedeemResult(int propNumber, const std::string& propType, const std::string& msg);
  void OnBlockedWordsResult(bool reqSuccess, bool isContain);

 private:
  static void DecodeError(const std::string& reason);
  static inline engine::Ref<PonaSDKCallback> _instance;
  static inline std::mutex _lock;
};
