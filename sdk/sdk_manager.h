#pragma once
// The game's facade over the channel SDK (object "SDKManager", created on first use and kept
// across scene loads). On top of forwarding it checks the login flag before a login or a
// payment, asks whether an ad is ready before showing one, raises ReturnGame before a
// rewarded video, keeps the banner / large-native exclusion flags of the ad data, and maps
// the device's back and Home keys to the SDK's exit (Android only). Main thread only.
#include <string>

#include "core/i_client_event_listener.h"
#include "engine/runtime/component.h"
#include "engine/runtime/object.h"

class SDKManager : public engine::Component, public IClientEventListener {
 public:
  static constexpr const char* kObjectName = "SDKManager";
  static SDKManager& Instance();

  std::string uid;  // user id of the logged-in player
  const std::string& GetUid() const { return uid; }
  void SetUid(std::string id) { uid = std::move(id); }

  void Login();
  void switchAccount();
  void Logout();
  void ShowBanner(const std::string& msg);
  void HidenBanner();
  void ShowSplash();
  bool IsInterFlag();
  void ShowInters();
  bool IsVideoFlag();
  void ShowReward();
  void ShowBigNative();
  void HideBigNative();
  void GetGift(const std::string& code);
  void Pay(int Price, const std::string& ProductId, const std::string& ProductName, const std::string& ProductDesc);
  void SetPropDeliveredComplete(const std::string& orderId);
  void QueryGameDate(const std::string& url);
  void setGameArchive(const std::string& GameArchiveVersion, const std::string& gameArchive);
  void getGameArchive(const std::string& GameArchiveVersion);
  void ClearGameArchive(const std::string& GameArchiveVersion);
  void UmCustomEvent(const std::string& Event);
  void UmCustomEvents(const std::string& key, const std::string& value);
  void getBlockedWords(const std::string& str);
  int requestChannelValue();
  void Exit();

  void OnClientEventHandler(ClientEventType type, const ClientEventParams& param) override;
  std::string ListenerName() const override { return kObjectName; }

  void BeforeFirstFrame() override;
  void EveryFrame() override;
  void OnDestroyed() override;

 private:
  static inline engine::Ref<SDKManager> _instance;
};
