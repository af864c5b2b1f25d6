/*
 * Takes the collider a trigger event reports, looks for a character around it and applies the
 * effects in a fixed order: ragdoll, material, push, removal of this object. The search is the
 * gate, so a contact with anything else does not use up a trigger set to destroy itself.
 */
#include "game/targets/trigger_enable_ragdoll.h"

#include "engine/runtime/engine.h"
#include "engine/runtime/type_registry.h"
#include "game/targets/animated_ragdoll.h"

AnimatedRagdoll* TriggerEnableRagdoll::FindCharacter(engine::Collider& other) const {
  engine::GameObject& o = other.gameObject();
  // A component on the collider's own object wins whatever the flags say; with both flags on, an
  // ancestor is preferred to a descendant.
  if (auto* own = o.GetComponent<AnimatedRagdoll>()) return own;
  if (searchParent)
    if (auto* up = o.GetComponentInParent<AnimatedRagdoll>()) return up;
  if (searchChildren)
    if (auto* down = o.GetComponentInChildren<AnimatedRagdoll>(false)) return down;
  return nullptr;
}

void TriggerEnableRagdoll::OnTriggerEntered(engine::Collider* other) {
  if (!other) return;
  AnimatedRagdoll* character = FindCharacter(*other);
  if (!character) return;
  character->ToggleRagdoll(true);
  character->ChangeMaterial(ragdollMaterialOnHit);
  if (addForce) {
    engine::Vec3 from = transform().position();
    engine::Vec3 point = other->ClosestPointOnBounds(from);
    // The push has the same strength at any distance: from (0,0,0) to a point at (0,0,2) the
    // direction is (0,0,1), and a force of 100 gives (0,0,100).
    character->AddForce(point, (point - from).Normalized() * forceToAdd);
  }
  if (destroy) engine::Destroy(&gameObject());
}

ENGINE_COMPONENT(TriggerEnableRagdoll) {
  t.Field("destroy", &TriggerEnableRagdoll::destroy)
      .Field("searchParent", &TriggerEnableRagdoll::searchParent)
      .Field("searchChildren", &TriggerEnableRagdoll::searchChildren)
      .Field("addForce", &TriggerEnableRagdoll::addForce)
      .Field("ragdollMaterialOnHit", &TriggerEnableRagdoll::ragdollMaterialOnHit)
      .Field("forceToAdd", &TriggerEnableRagdoll::forceToAdd)
      .Op("OnTriggerEntered", &TriggerEnableRagdoll::OnTriggerEntered);
}
