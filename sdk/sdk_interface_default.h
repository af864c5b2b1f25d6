#pragma once
// The channel SDK for runs without a host: every operation writes a bilingual log line
// (Chinese / English); the five ad operations first raise their client event, which the ad
// placeholder display turns into a visible placeholder. Queries answer fixed values. Login
// and logout only set and clear the login flag: no callback slot ever fires.
#include "sdk/pona_sdk_interface.h"

class SDKInterfaceDefault : public PonaSDKInterface {
 public:
  void Login() override;
  void SwitchAccount() override;
  void Logout() override;
  void ShowBanner(const std::string& msg) override;
  void HideBanner() override;
  void ShowSplash() override;
  bool getIntersFlag() override { return true; }
  void ShowInters() override;
  bool getVideoFlag() override { return true; }
  void ShowReward() override;
  bool getBigNativeFlag() override { return true; }
  void showBigNative() override;
  void hideBigNative() override;
  void checkBigNative() override;
  void Pay(int Price, const std::string& ProductId, const std::string& ProductName,
           const std::string& ProductDesc) override;
  void SetPropDeliveredComplete(const std::string& orderId) override;
  void Gift(const std::string& msg) override;
  bool isSupportExit() override { return true; }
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
};
