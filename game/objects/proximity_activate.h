#pragma once
// A sign that fades in while the viewer is near and looking at it, and turns toward the
// viewer while active. "Looking at" means the viewer's forward lies within acos(0.95), about
// 18.2 degrees, of the line to `lookAtActivator` or, failing that, to the sign itself. A full
// fade takes one second; the optional info panel, toggled with the space key, follows the
// sign's fade at a tenth of a second's lag.
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/math.h"
#include "engine/ui/opacity_group.h"

class ProximityActivate : public engine::Component {
 public:
  static constexpr float LOOK_DOT = 0.95f;
  static constexpr float PANEL_RATE = 10;

  // ---- settings
  engine::Ref<engine::GameObject> distanceActivator;
  engine::Ref<engine::GameObject> lookAtActivator;
  float distance = 0;
  engine::Ref<engine::GameObject> activator;  // the main camera when unset
  bool activeState = false;
  engine::Ref<engine::OpacityGroup> target;
  bool lookAtCamera = true;
  bool enableInfoPanel = false;
  engine::Ref<engine::GameObject> infoIcon;
  engine::Ref<engine::OpacityGroup> infoPanel;

  // ---- state
  float alpha = 0;
  engine::Quat originRotation;
  engine::Quat targetRotation;

  bool IsTargetNear() const;

  void BeforeFirstFrame() override;
  void EveryFrame() override;

 private:
  bool LooksAt(engine::Vec3 point) const;
};
