#pragma once
// Runs the animators in the engine's animation phase, in their creation order.
#include <vector>

#include "engine/runtime/engine.h"
#include "engine/runtime/object.h"

namespace engine {

class Animator;

class AnimationSystem : public EngineService {
 public:
  void Register(Animator& a);
  void Unregister(Animator& a);
  void AnimationPhase() override;

 private:
  std::vector<Ref<Animator>> animators_;  // sorted by Animator::order()
};

}  // namespace engine
