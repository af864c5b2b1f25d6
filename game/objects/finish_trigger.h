#pragma once
// The finish of a level without a grapple (a runner's track): the first object tagged
// `playerTag` that enters the trigger shows `confetti` and wins the level, once.
#include <string>

#include "engine/physics/collider.h"
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"

class FinishTrigger : public engine::Component {
 public:
  std::string playerTag = "Player";
  engine::Ref<engine::GameObject> confetti;

  bool Finished() const { return finished_; }

  void OnTriggerContact(engine::Collider& other) override;

 private:
  bool finished_ = false;
};
