#pragma once
// A level character that can collapse into a ragdoll: ToggleRagdoll switches every body of
// its hierarchy (minus excludedRigidbodies) between kinematic and dynamic and its animator
// off and on; ChangeMaterial recolours every renderer below it; AddForce pushes every ragdoll
// body for one physics step. It starts in `ragdollStart` and keeps the animation's own start.
#include <memory>
#include <vector>

#include "engine/media/animator.h"
#include "engine/media/material.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"

class AnimatedRagdoll : public engine::Component {
 public:
  // ---- settings
  bool ragdollStart = false;
  std::vector<engine::Ref<engine::Rigidbody>> excludedRigidbodies;
  engine::Ref<engine::Animator> animator;

  // ---- computed before the first frame
  std::vector<engine::Ref<engine::Rigidbody>> ragdollRbs;

  bool RagdollState() const { return ragdollState_; }
  void ToggleRagdoll(bool state);
  void AddForce(engine::Vec3 point, engine::Vec3 force);
  void ChangeMaterial(std::shared_ptr<engine::Material> mat);

  void BeforeFirstFrame() override;

 private:
  void CollectBodies();
  bool ragdollState_ = false;
  bool collected_ = false;
};
