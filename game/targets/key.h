#pragma once
// A key the grapple tip can carry to a locked door: lying, then carried (Pickup joins it to
// the tip's body and makes its rig physical, its colliders triggers so it does not snag on
// the way), then used (Use makes them solid again). There is no way back to lying; the joint
// stays and the rig stays physical after use.
#include <memory>
#include <vector>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "game/targets/ragdoll_controller.h"

class Key : public engine::Component {
 public:
  // ---- settings
  engine::Ref<engine::FixedJoint> attachRb;
  engine::Ref<RagdollController> ragdoll;
  bool destroyOnUse = false;
  std::vector<engine::Ref<engine::Collider>> collidersToSetTrigger;
  std::shared_ptr<engine::AudioClip> clip;

  // ---- fetched from the own object before the first frame
  engine::Ref<engine::AudioSource> source;

  bool IsPicked() const { return isPicked_; }
  bool IsUsed() const { return isUsed_; }

  void Pickup(engine::Rigidbody* attachTarget);
  void Use();

  void BeforeFirstFrame() override;

 private:
  void SetTriggers(bool on);
  bool isPicked_ = false;
  bool isUsed_ = false;
};
