#pragma once
// Opacity (and interactivity) for an interface element and everything under it. Nested groups
// multiply.
#include "engine/runtime/component.h"

namespace engine {

class GameObject;

class OpacityGroup : public Component {
 public:
  // ---- settings
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // Clamped to 0..1.
  void SetAlpha(float a);
  // Product of the alphas of every group on `obj` and its ancestors.
  static float EffectiveAlpha(const GameObject& obj);
  static bool EffectiveInteractable(const GameObject& obj);
};

}  // namespace engine
