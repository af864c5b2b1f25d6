/*
 * Turns game calls into requests to the SDK implementation behind Sdk(), which is looked up again
 * on each call, so a changed choice of implementation needs no update here. Login state comes from
 * PonaSDKCallback and ad readiness from the SDK's own flags; both are read at the moment of the
 * call and nothing is queued for a retry. The banner and large native ad calls also write two
 * VexaAdsData flags, so that each kind of ad can block the other. Instance() has to run on an
 * engine, since it creates the scene object and sets up the callback receiver.
 */
#include "sdk/sdk_manager.h"

#include "ads/vexa_ads_data.h"
#include "core/event_manager.h"
#include "engine/input/input.h"
#include "engine/runtime/application.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/type_registry.h"
#include "sdk/pona_sdk_callback.h"
#include "sdk/pona_sdk_interface.h"

// Makes the void methods without arguments callable by name. The strings are separate from the C++
// names, so renaming a method must not change its string.
ENGINE_COMPONENT(SDKManager) {
  t.Op("Login", &SDKManager::Login)
      .Op("switchAccount", &SDKManager::switchAccount)
      .Op("Logout", &SDKManager::Logout)
      .Op("HidenBanner", &SDKManager::HidenBanner)
      .Op("ShowSplash", &SDKManager::ShowSplash)
      .Op("ShowInters", &SDKManager::ShowInters)
      .Op("ShowReward", &SDKManager::ShowReward)
      .Op("ShowBigNative", &SDKManager::ShowBigNative)
      .Op("HideBigNative", &SDKManager::HideBigNative)
      .Op("Exit", &SDKManager::Exit);
}

namespace {
PonaSDKInterface& Sdk() { return PonaSDKInterface::Instance(); }
}  // namespace

SDKManager& SDKManager::Instance() {
  if (!_instance) {
    engine::Engine& e = engine::Engine::Current();
    engine::GameObject* o = e.CreateObject(kObjectName);
    // _instance is set before the callback is initialised, so a call back into Instance() from
    // there finds this component instead of creating a second one.
    _instance = o->AddComponent<SDKManager>();
    PonaSDKCallback::InitCallback();  // the host's answers have a receiver from now on
    e.KeepAcrossSceneLoads(o);
  }
  return *_instance;
}

void SDKManager::Login() {
  if (PonaSDKCallback::InitCallback().IsLogin) {
    engine::Log::Info("玩家已经登录");
    return;
  }
  Sdk().Login();
}

void SDKManager::switchAccount() { Sdk().SwitchAccount(); }
void SDKManager::Logout() { Sdk().Logout(); }

// Showing a banner bars the large native ad until HidenBanner clears the flag. ShowBigNative here
// doesn't test that flag, so callers have to read it themselves.
void SDKManager::ShowBanner(const std::string& msg) {
  Sdk().ShowBanner(msg);
  VexaAdsData::CanShowBigNative = false;
}

void SDKManager::HidenBanner() {
  Sdk().HideBanner();
  VexaAdsData::CanShowBigNative = true;
}

void SDKManager::ShowSplash() { Sdk().ShowSplash(); }
bool SDKManager::IsInterFlag() { return Sdk().getIntersFlag(); }

void SDKManager::ShowInters() {
  if (SDKManager::Instance().IsInterFlag()) Sdk().ShowInters();
}

bool SDKManager::IsVideoFlag() { return Sdk().getVideoFlag(); }

void SDKManager::ShowReward() {
  // The readiness test comes before the event: without a video, listeners must not hear ReturnGame
  // and the call ends silently.
  if (!Sdk().getVideoFlag()) return;
  GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::ReturnGame, {});
  Sdk().ShowReward();
}

void SDKManager::ShowBigNative() {
  // When no ad is ready the method leaves CanShowBanner as it was, so banners stay allowed.
  // HideBigNative sets the flag back without any such test.
  if (!Sdk().getBigNativeFlag()) return;
  Sdk().showBigNative();
  VexaAdsData::CanShowBanner = false;
}

void SDKManager::HideBigNative() {
  Sdk().hideBigNative();
  VexaAdsData::CanShowBanner = true;
}

void SDKManager::GetGift(const std::string& code) { Sdk().Gift(code); }

void SDKManager::Pay(int Price, const std::string& ProductId, const std::string& ProductName,
                     const std::string& ProductDesc) {
  // Not logged in: the payment turns into a login request and is not remembered.
  if (PonaSDKCallback::InitCallback().IsLogin)
    Sdk().Pay(Price, ProductId, ProductName, ProductDesc);
  else
    Sdk().Login();
}

void SDKManager::SetPropDeliveredComplete(const std::string& orderId) { Sdk().SetPropDeliveredComplete(orderId); }
void SDKManager::QueryGameDate(const std::string& url) { Sdk().queryGameData(url); }
void SDKManager::setGameArchive(const std::string& GameArchiveVersion, const std::string& gameArchive) {
  Sdk().setGameArchive(GameArchiveVersion, gameArchive);
}
void SDKManager::getGameArchive(const std::string& GameArchiveVersion) { Sdk().getGameArchive(GameArchiveVersion); }
void SDKManager::ClearGameArchive(const std::string& GameArchiveVersion) { Sdk().ClearGameArchive(GameArchiveVersion); }
void SDKManager::UmCustomEvent(const std::string& Event) { Sdk().UmCustomEvent(Event); }
void SDKManager::UmCustomEvents(const std::string& key, const std::string& value) { Sdk().UmCustomEvents(key, value); }
// An empty text is sent as the literal "default", so the SDK never receives an empty string from
// here.
void SDKManager::getBlockedWords(const std::string& str) { Sdk().getBlockedWords(str.empty() ? "default" : str); }
int SDKManager::requestChannelValue() { return Sdk().requestChannelValue(); }
void SDKManager::Exit() { Sdk().Exit(); }

void SDKManager::OnClientEventHandler(ClientEventType, const ClientEventParams&) {}

void SDKManager::BeforeFirstFrame() {
  GlobalObject<EventManager>::Instance().RegisterClientEventListener(ClientEventType::ReturnGame, this);
}

void SDKManager::OnDestroyed() {
  // Checks for an instance first, because during shutdown the event manager may already be gone
  // and must not be asked for again.
  if (EventManager::HasInstance())
    GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(ClientEventType::ReturnGame, this);
}

void SDKManager::EveryFrame() {
  if (engine::Application::platform() != engine::Platform::Android) return;
  // Two independent checks: both keys going down in one frame exit twice.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Exit();
  if (engine::Input::GetKeyDown(engine::KeyCode::Home)) Exit();
}
