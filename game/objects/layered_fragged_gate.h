#pragma once
// A gate of coloured wall layers with hit points. Each object tagged `bulletTag` that enters
// its trigger costs one hit point and is destroyed; whenever the hit points fall to the next
// threshold ((front index - 1) x perLayer, perLayer = totalHealth / (numberOfLayers - 1)) the
// front wall shatters and the next one comes to the front. The back wall never shatters.
// The hit-point label sits in front of the current front wall (the offset is a world vector
// taken into that wall's local space; label and walls share one parent) and shows the hit
// points, or "+reward" once they are gone. The player's first contact announces the reward
// through OnGiveReward, whatever the hit points, and sinks the gate six units.
// A layer count outside 2..walls would divide by zero or index past the walls: it is logged
// and brought into that range.
#include <memory>
#include <string>
#include <vector>

#include "engine/media/material.h"
#include "engine/physics/collider.h"
#include "engine/runtime/component.h"
#include "engine/runtime/event.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/math.h"
#include "engine/ui/text_label.h"
#include "game/objects/fragged_object.h"

class LayeredFraggedGate : public engine::Component {
 public:
  static constexpr float SINK_DEPTH = 6;

  // Raised with the reward when the player first reaches a gate.
  static engine::Event<int>& OnGiveReward();

  // ---- settings
  std::vector<engine::Ref<FraggedObject>> backToFrontSortedObjects;
  int totalHealth = 10;
  int reward = 200;
  int numberOfLayers = 5;
  std::vector<std::shared_ptr<engine::Material>> colorOrderBackToFront;
  engine::Ref<engine::TextLabel> healthDisplay;
  engine::Ref<engine::TextLabel> rewardDispay;
  engine::Vec3 localOffsetFromLastWall;
  float explodeForce = 100;
  float moveDownSpeed = 10;
  std::string bulletTag;
  std::string playerTag;

  // ---- state
  int health = 0;
  int currentFrontWallId = 0;
  bool rewardGiven = false;

  void Hit(engine::Vec3 point);
  void UpdateWallAndHP();
  engine::Routine MoveWallDown();

  void BeforeFirstFrame() override;
  void OnTriggerContact(engine::Collider& other) override;

 private:
  FraggedObject* Wall(int i) const;
  std::string RewardText() const { return "+" + std::to_string(reward); }
};
