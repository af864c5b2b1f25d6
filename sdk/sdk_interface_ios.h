#pragma once
// The channel SDK on iOS: the interstitial and the rewarded video go to the native entry
// points of IOSSDKManager; everything else does nothing. Queries answer fixed values (no
// large native ads on iOS).
#include "sdk/pona_sdk_interface.h"

class SDKInterfaceIOS : public PonaSDKInterface {
 public:
  void Login() override {}
  void SwitchAccount() override {}
  void Logout() override {}
  void ShowBanner(const std::string&) override {}
  void HideBanner() override {}
  void ShowSplash() override {}
  bool getIntersFlag() override { return true; }
  void ShowInters() override;
  bool getVideoFlag() override { return true; }
  void ShowReward() override;
  bool getBigNativeFlag() override { return false; }
  void showBigNative() override {}
  void hideBigNative() override {}
  void checkBigNative() override {}
  void Pay(int, const std::string&, const std::string&, const std::string&) override {}
  void SetPropDeliveredComplete(const std::string&) override {}
  void Gift(const std::string&) override {}
  bool isSupportExit() override { return true; }
  void Exit() override {}
  void queryGameData(const std::string&) override {}
  void setGameArchive(const std::string&, const std::string&) override {}
  void getGameArchive(const std::string&) override {}
  void ClearGameArchive(const std::string&) override {}
  void Openforum() override {}
  void OpenMoreGame() override {}
  void UmCustomEvent(const std::string&) override {}
  void UmCustomEvents(const std::string&, const std::string&) override {}
  void UmRegisterEvent(const std::string&) override {}
  void getBlockedWords(const std::string&) override {}
  int requestChannelValue() override { return 0; }
};
