#pragma once
// A lock that opens once its key is carried to it (or merely picked up, with
// `unlockOnPickup`) and its required enemies are all dead. Both conditions latch once met.
// Opening plays the lock's own sound, uses the key and switches the blocking collider off;
// then either the rig `rc` drops as a ragdoll (the lock stays), or the lock slides toward
// `endPosition` over 1 / speed seconds and, once its sound has ended, is hidden. The slide
// is not snapped to the end: the last placement is at the last step that was still <= 1.
// Without a `requiredKey` a lock never opens.
#include <vector>

#include "engine/media/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "game/targets/enemy.h"
#include "game/targets/key.h"
#include "game/targets/ragdoll_controller.h"

class Unlockable : public engine::Component {
 public:
  // ---- settings
  engine::Ref<Key> requiredKey;
  bool unlockOnPickup = false;
  engine::Ref<engine::Collider> blockCollider;
  engine::Ref<engine::GameObject> endPosition;
  engine::Ref<RagdollController> rc;
  float speed = 5;
  std::vector<engine::Ref<Enemy>> requiredEnemies;

  // ---- fetched on creation
  engine::Ref<engine::AudioSource> source;

  bool IsUnlocked() const { return isUnlocked_; }
  bool HasKey() const { return hasKey_; }
  bool HasEnemies() const { return hasEnemies_; }

  bool EnemiesDone() const;
  void Unlock();
  engine::Routine MoveDown();

  void OnCreate() override;
  void EveryFrame() override;
  void OnTriggerContact(engine::Collider& other) override;

 private:
  bool isUnlocked_ = false;
  bool hasKey_ = false;
  bool hasEnemies_ = false;
};
