#pragma once
// The ad placeholder display: shows a placeholder object for each kind of ad the host-less
// SDK raises on the client event bus. It only ever hides the banner; the other placeholders
// are closed by whatever the scene puts on them.
#include "core/i_client_event_listener.h"
#include "engine/runtime/game_object.h"

class ADManager : public engine::Component, public IClientEventListener {
 public:
  engine::Ref<engine::GameObject> banner;
  engine::Ref<engine::GameObject> inter;
  engine::Ref<engine::GameObject> video;
  engine::Ref<engine::GameObject> bigNative;

  void BeforeFirstFrame() override;
  void OnDestroyed() override;
  void OnClientEventHandler(ClientEventType type, const ClientEventParams& param) override;
  std::string ListenerName() const override { return "ADManager"; }
};
