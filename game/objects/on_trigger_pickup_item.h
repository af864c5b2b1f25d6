#pragma once
// The collector: a trigger that collects what enters it. An accepted object (tagged `itemTag`
// when `requireTag` is set) gets the pickup effect, then is worth `increasePerItem` when
// `ignoreOtherPickupItem` is set, else its own PickupItem's count (an item already collected
// gets the effect but no event), else 0 with an error naming it. With `destroyOtherOnPickup`
// the object is removed at once, whatever its own slide, and OnItemPickupAndDestroy reports
// the amount; otherwise OnItemPickup reports the amount and the object.
#include <memory>
#include <string>

#include "engine/physics/collider.h"
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/scene_event.h"
#include "engine/runtime/template.h"

class OnTriggerPickupItem : public engine::Component {
 public:
  static constexpr float EFFECT_LIFETIME = 2;

  // ---- settings
  std::shared_ptr<engine::Template> pickupParticle;
  bool destroyOtherOnPickup = false;
  bool ignoreOtherPickupItem = false;
  int increasePerItem = 5;
  bool requireTag = false;
  std::string itemTag;
  engine::SceneEventOf<int> OnItemPickupAndDestroy;
  engine::SceneEventOf<int, engine::GameObject*> OnItemPickup;

  void OnTriggerContact(engine::Collider& other) override;
};
