#pragma once
// Switches a rig between animated (kinematic bodies posed by its animator) and ragdoll
// (dynamic bodies under their joints).
//
// Guarantees: bodies listed in nonRagdollRbs are never touched; the limb colliders stay on in
// both states (the punch must reach an animated enemy), only nonRagdollColls are switched.
// Before the first frame the body list is gathered (inactive objects included), the rig is
// made animated, and the animator's current state restarts at a random point so that rigs
// sharing a clip do not move in step.
#include <vector>

#include "engine/media/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"

class RagdollController : public engine::Component {
 public:
  static constexpr float UPWARDS_MODIFIER = 0.1f;

  // ---- settings
  engine::Ref<engine::Animator> anim;
  std::vector<engine::Ref<engine::Rigidbody>> nonRagdollRbs;
  std::vector<engine::Ref<engine::Collider>> nonRagdollColls;

  // ---- computed before the first frame
  std::vector<engine::Ref<engine::Rigidbody>> ragdollRbs;

  // true = ragdoll.
  void ToggleRagdoll(bool status);
  // An explosion push (an instantaneous impulse) on every ragdoll body.
  void AddRagdollForce(engine::Vec3 origin, float radius, float force);
  bool IsRagdoll() const { return isRagdoll_; }

  void BeforeFirstFrame() override;

 private:
  void CollectBodies();
  bool isRagdoll_ = false;
  bool collected_ = false;
};
