#pragma once
// Holder of the iOS native entry points (object "IOSSDKManager", created on first use and
// kept across scene loads). The native SDK behind them is outside the game: every entry
// point is empty here; SDKInterfaceIOS calls the interstitial and rewarded-video ones.
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"

class IOSSDKManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "IOSSDKManager";
  static IOSSDKManager& Instance();

  void QelSDKInit() {}
  void QelSDKLogin() {}
  void QelSDKLogOut() {}
  void QelSDKSwitchAccount() {}
  void QelSDKPay(std::string) {}
  void QelSdkLogout() {}
  void QelSdkShowBanner() {}
  void QelSdkHiddenBanner() {}
  void QelSdkShowInters() {}
  void QelSdkShowVideo() {}

 private:
  static inline engine::Ref<IOSSDKManager> _instance;
};
