#pragma once
// Answers whether one unobstructed ray reaches the player: from rayCheckOrigin + offset toward
// the player + its offset, at most viewDistance long, on checklayers; seen only when the
// first thing struck carries playerTag. No field-of-view angle: distance and obstacles alone
// limit sight. The player is set in the scene, or looked up by tag, then by name.
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/math.h"

class PlayerInViewCheck : public engine::Component {
 public:
  // ---- settings
  float viewDistance = 10;
  engine::Ref<engine::GameObject> rayCheckOrigin;
  engine::Vec3 rayCheckOffset;
  engine::Ref<engine::GameObject> player;
  engine::Vec3 playerPositionOffset;
  std::string playerTag;
  engine::LayerMask checklayers;
  bool findByTag = false;
  bool findByName = false;
  std::string playerName;

  engine::Vec3 rayOrigin() const;
  engine::Vec3 playerOffsetPos() const;
  engine::GameObject* Player() const { return player.get(); }

  bool HasPlayerInView() const;

  void BeforeFirstFrame() override;
};
