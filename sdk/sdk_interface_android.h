#pragma once
// The channel SDK on Android: every operation is a numbered message to the host activity
// ("ReciveMessageFromDorna"(int, string)) or one of five argument-less direct calls.
// The activity is opened once, when the implementation is built. A failed host call is
// logged and swallowed by the host bridge; queries then answer false or 0.
#include <string>
#include <type_traits>

#include "engine/platform/host_bridge.h"
#include "sdk/pona_sdk_interface.h"

class SDKInterfaceAndroid : public PonaSDKInterface {
 public:
  static constexpr const char* kMessageMethod = "ReciveMessageFromDorna";

  SDKInterfaceAndroid();

  void SendMessageToAndroid(int Type, const std::string& msg);
  void SDKCall(const std::string& method, const engine::HostArgs& param = {});
  template <class T>
  T SDKCall(const std::string& method, const engine::HostArgs& param = {}) {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int>, "host calls answer bool or int");
    if constexpr (std::is_same_v<T, bool>)
      return jo.CallBool(method, param);
    else
      return jo.CallInt(method, param);
  }

  void Login() override;
  void SwitchAccount() override;
  void Logout() override;
  void ShowBanner(const std::string& msg) override;
  void HideBanner() override;
  void ShowSplash() override;
  bool getIntersFlag() override;
  void ShowInters() override;
  bool getVideoFlag() override;
  void ShowReward() override;
  bool getBigNativeFlag() override;
  void showBigNative() override;
  void hideBigNative() override;
  void checkBigNative() override;
  void Pay(int Price, const std::string& ProductId, const std::string& ProductName,
           const std::string& ProductDesc) override;
  void SetPropDeliveredComplete(const std::string& orderId) override;
  void Gift(const std::string& msg) override;
  bool isSupportExit() override;
  void Exit() override;
  void queryGameData(const std::string& Url) override;
  void setGameArchive(const std::string& gameArchiveVersion, const std::string& gameArchive) override;
  void getGameArchive(const std::string& gameArchiveVersion) override;
  void ClearGameArchive(const std::string& gameArchiveVersion) override;
  void Openforum() override;
  void OpenMoreGame() override;
  void UmCustomEvent(const std::string& Event) override;
  void UmCustomEvents(const std::string& key, const std::string& value) override;
  void UmRegisterEvent(const std::string& Event) override;
  void getBlockedWords(const std::string& words) override;
  int requestChannelValue() override;

 private:
  engine::HostBridge jo;  // the host activity
};
