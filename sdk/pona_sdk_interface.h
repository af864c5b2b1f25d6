#pragma once
// The channel SDK as the game sees it: 30 operations and 12 callback slots.
// Guarantees: one implementation per process at a time, created on the first Instance():
// the one chosen with Choose(), else by platform (Android -> SDKInterfaceAndroid, iOS ->
// SDKInterfaceIOS, desktop -> SDKInterfaceDefault). Each slot holds at most one handler; a
// binder assigns it, so the last binder wins. Slots start empty and nothing empties them.
// Main thread only.
#include <functional>
#include <memory>
#include <string>

enum class SdkChoice { ByPlatform, Android, Hostless, IOS };

class PonaSDKInterface {
 public:
  // Handler types of the callback slots.
  using InitSDKSuccessful = std::function<void()>;
  using InitSDKFail = std::function<void()>;
  using LoginSuccess = std::function<void()>;
  using LoginFailResult = std::function<void()>;
  using LogOutResult = std::function<void()>;
  using SwitchAccountResult = std::function<void()>;
  using RewardVideo = std::function<void(const std::string& code)>;
  using RedeemResult = std::function<void(int propNumber, const std::string& propType, const std::string& msg)>;
  using PayResult = std::function<void(int code, const std::string& productId, const std::string& orderId)>;
  using ResourceResult = std::function<void(const std::string& msg)>;
  using GameArchiveResult = std::function<void(const std::string& msg)>;
  using BlockedWordsResult = std::function<void(bool reqSuccess, bool isContain)>;

  virtual ~PonaSDKInterface() = default;

  static PonaSDKInterface& Instance();
  // The implementation the next Instance() creates; forgets the current one.
  static void Choose(SdkChoice choice);
  static SdkChoice choice() { return _choice; }
  // Puts `impl` in place of the current implementation (slots start empty again).
  static void Use(std::unique_ptr<PonaSDKInterface> impl);
  static bool HasInstance() { return _instance != nullptr; }

  InitSDKSuccessful OnInitSDKSuccessful;
  InitSDKFail OnInitSDKFail;
  LoginSuccess OnLoginSuccess;
  LoginFailResult OnLoginFail;
  LogOutResult OnLoginOut;
  SwitchAccountResult OnSwitchAccount;
  RewardVideo OnRewardVideo;
  RedeemResult OnRedeemResult;
  PayResult OnPayResult;
  ResourceResult OnResourceResult;
  GameArchiveResult OnGameArchiveResult;
  BlockedWordsResult OnBlockedWordsResult;

  virtual void Login() = 0;
  virtual void SwitchAccount() = 0;
  virtual void Logout() = 0;
  virtual void ShowBanner(const std::string& msg) = 0;
  virtual void HideBanner() = 0;
  virtual void ShowSplash() = 0;
  virtual bool getIntersFlag() = 0;
  virtual void ShowInters() = 0;
  virtual bool getVideoFlag() = 0;
  virtual void ShowReward() = 0;
  virtual bool getBigNativeFlag() = 0;
  virtual void showBigNative() = 0;
  virtual void hideBigNative() = 0;
  virtual void checkBigNative() = 0;
  virtual void Pay(int Price, const std::string& ProductId, const std::string& ProductName,
                   const std::string& ProductDesc) = 0;
  virtual void SetPropDeliveredComplete(const std::string& orderId) = 0;
  virtual void Gift(const std::string& msg) = 0;
  virtual bool isSupportExit() = 0;
  virtual void Exit() = 0;
  virtual void queryGameData(const std::string& Url) = 0;
  virtual void setGameArchive(const std::string& gameArchiveVersion, const std::string& gameArchive) = 0;
  virtual void getGameArchive(const std::string& gameArchiveVersion) = 0;
  virtual void ClearGameArchive(const std::string& gameArchiveVersion) = 0;
  virtual void Openforum() = 0;
  virtual void OpenMoreGame() = 0;
  virtual void UmCustomEvent(const std::string& Event) = 0;
  virtual void UmCustomEvents(const std::string& key, const std::string& value) = 0;
  virtual void UmRegisterEvent(const std::string& Event) = 0;
  virtual void getBlockedWords(const std::string& words) = 0;
  virtual int requestChannelValue() = 0;

 private:
  static inline std::unique_ptr<PonaSDKInterface> _instance;
  static inline SdkChoice _choice = SdkChoice::ByPlatform;
};
