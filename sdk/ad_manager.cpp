/*
 * Listens for the ad events on the client event bus and switches the matching placeholder objects
 * on, or the banner off. One table drives both registering and unregistering, so the two cannot
 * drift apart. A new case in the handler also needs its event in that table, or this listener is
 * not registered for it.
 */
#include "sdk/ad_manager.h"

#include "core/event_manager.h"
#include "engine/runtime/type_registry.h"

ENGINE_COMPONENT(ADManager) {
  t.Field("banner", &ADManager::banner)
      .Field("inter", &ADManager::inter)
      .Field("video", &ADManager::video)
      .Field("bigNative", &ADManager::bigNative);
}

namespace {
constexpr ClientEventType kShown[] = {ClientEventType::ShowBanner, ClientEventType::HideBanner, ClientEventType::ShowInter,
                                      ClientEventType::ShowVideo, ClientEventType::ShowBigNative};

// A placeholder the scene leaves unset makes its event do nothing.
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void ADManager::BeforeFirstFrame() {
  for (ClientEventType t : kShown) GlobalObject<EventManager>::Instance().RegisterClientEventListener(t, this);
}

void ADManager::OnDestroyed() {
  // At teardown the event manager may be gone already; then there is no registration to undo, and
  // Instance() is not called.
  if (!EventManager::HasInstance()) return;
  for (ClientEventType t : kShown) GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(t, this);
}

void ADManager::OnClientEventHandler(ClientEventType type, const ClientEventParams&) {
  switch (type) {
    case ClientEventType::ShowBanner: SetActive(banner, true); break;
    case ClientEventType::HideBanner: SetActive(banner, false); break;
    case ClientEventType::ShowInter: SetActive(inter, true); break;
    case ClientEventType::ShowVideo: SetActive(video, true); break;
    case ClientEventType::ShowBigNative: SetActive(bigNative, true); break;
    default: break;
  }
}
