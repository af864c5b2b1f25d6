#pragma once
// Slides its object along world x by the finger's horizontal drag, within `limits`.
// Each finger update that moved at least `minDistance` (scaled units) horizontally replaces
// the waiting movement (the latest finger wins); each frame the waiting movement is applied
// once, scaled by frame time and `moveSpeed`, and consumed.
#include "engine/input/finger.h"
#include "engine/runtime/component.h"
#include "engine/runtime/math.h"

class HorizontalSlide : public engine::Component {
 public:
  // ---- settings
  float minDistance = 0.01f;
  float moveSpeed = 5;
  engine::Vec2 limits{0, 0};

  // ---- state
  float move = 0;

  bool AllowMove() const { return allowMove_; }
  void SetAllowMove(bool on) { allowMove_ = on; }

  void OnFingerUpdate(const engine::Finger& finger);

  void BeforeFirstFrame() override;
  void EveryFrame() override;
  void OnDestroyed() override;

 private:
  bool allowMove_ = false;
  int updateId_ = 0;
};
