#pragma once
// Slows the game down and speeds it up again with the mouse wheel, in steps of 0.1 between
// about 0.2 and 1, keeping the physics at 50 steps per real second, and shows the scale.
// Everything goes back to normal speed when the application quits.
#include "engine/runtime/component.h"
#include "engine/ui/text_label.h"

class AdjustTimeScale : public engine::Component {
 public:
  static constexpr float PHYSICS_STEP = 0.02f;

  engine::Ref<engine::TextLabel> textMesh;

  void BeforeFirstFrame() override;
  void EveryFrame() override;
  void OnApplicationQuit() override;

  // "Time Scale : " and the scale rounded to two decimals, in its shortest form.
  static std::string Label(float timeScale);
};
