#pragma once
// Knocks over the character a trigger event reports: finds its AnimatedRagdoll on the
// reported collider's object (then, when asked, on its ancestors, then its descendants),
// makes it a ragdoll, recolours it, optionally pushes it away from this object, and
// optionally removes this object. Nothing happens when no character is found (or no collider
// is given). Scene bindings call OnTriggerEntered with the collider a trigger event carries
// (BulletTriggerEnter's, for one); it is not an engine callback.
#include <memory>

#include "engine/media/material.h"
#include "engine/physics/collider.h"
#include "engine/runtime/component.h"

class AnimatedRagdoll;

class TriggerEnableRagdoll : public engine::Component {
 public:
  bool destroy = false;
  bool searchParent = false;
  bool searchChildren = false;
  bool addForce = false;
  std::shared_ptr<engine::Material> ragdollMaterialOnHit;
  float forceToAdd = 100;

  void OnTriggerEntered(engine::Collider* other);

 private:
  AnimatedRagdoll* FindCharacter(engine::Collider& other) const;
};
