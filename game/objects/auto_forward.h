#pragma once
// Moves its object forward at a constant speed while allowed: along world +z, or along the
// object's own facing when `worldForward` is off.
#include "engine/runtime/component.h"

class AutoForward : public engine::Component {
 public:
  // ---- settings
  float moveSpeed = 5;
  bool worldForward = true;

  bool AllowMove() const { return allowMove_; }
  void SetAllowMove(bool on) { allowMove_ = on; }

  void EveryFrame() override;

 private:
  bool allowMove_ = false;
};
