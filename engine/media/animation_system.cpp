/*
 * Keeps the enabled animators sorted by creation order and steps them once per animation phase by
 * the frame's delta time, dropping references to destroyed ones.
 */
#include "engine/media/animation_system.h"

#include <algorithm>

#include "engine/media/animator.h"

namespace engine {

void AnimationSystem::Register(Animator& a) {
  for (auto& r : animators_)
    if (r.get() == &a) return;
  // Inserts before the first higher order, so an animator enabled again returns to its old place:
  // 2 goes between 1 and 3.
  auto at = std::find_if(animators_.begin(), animators_.end(),
                         [&](const Ref<Animator>& r) { return r && r->order() > a.order(); });
  animators_.insert(at, Ref<Animator>(&a));
}

void AnimationSystem::Unregister(Animator& a) {
  std::erase_if(animators_, [&](const Ref<Animator>& r) { return !r || r.get() == &a; });
}

void AnimationSystem::AnimationPhase() {
  float dt = Engine::Current().time().deltaTime;
  std::vector<Ref<Animator>> list = animators_;  // callbacks may enable or disable animators
  for (auto& r : list) {
    Animator* a = r.get();
    if (a && a->enabledAndActive()) a->Animate(dt);
  }
  std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
}

}  // namespace engine
