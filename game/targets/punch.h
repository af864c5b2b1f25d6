#pragma once
// The punch on the grapple tip's trigger. Each collider that enters is classified once, in
// this order: a piece of an enemy (the collider's object or an ancestor) is killed and a
// distortion flash shows at the collider's box point nearest the tip; else a bomb on the
// collider's own object explodes; else a piece of a key is picked up onto `attachTarget`.
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"

class Punch : public engine::Component {
 public:
  static constexpr float PUNCH_RADIUS = 5;
  static constexpr float FLASH_LIFETIME = 2;

  // ---- settings
  float punchForce = 25;
  engine::Ref<engine::Rigidbody> attachTarget;

  void OnTriggerContact(engine::Collider& other) override;
};
