#pragma once
// The solid colliders of an object as solids to draw (physics' shapes are the figure a player
// sees: each limb of a rig, each wall), and which objects are figures rather than level.
// Kept apart from the scene collector: physics and media name their shape kinds alike.
#include <vector>

#include "app/desktop/scene_view.h"

namespace engine {
class GameObject;
}

namespace desktop {

class ColliderSolids {
 public:
  // Appends `base` posed as each enabled, non-trigger collider of `obj`; false when none.
  static bool Add(const engine::GameObject& obj, const SolidDraw& base, std::vector<SolidDraw>& out);
  // Animated or simulated figures: rigs under an animator, and bodies physics moves.
  static bool IsActor(const engine::GameObject& obj);
};

}  // namespace desktop
