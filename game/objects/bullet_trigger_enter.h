#pragma once
// Passes its own trigger contacts on as a scene event carrying the entering collider.
#include "engine/physics/collider.h"
#include "engine/runtime/component.h"
#include "engine/runtime/scene_event.h"

class BulletTriggerEnter : public engine::Component {
 public:
  engine::SceneEventOf<engine::Collider*> OnTriggerEntered;

  void OnTriggerContact(engine::Collider& other) override { OnTriggerEntered.Invoke(&other); }
};
