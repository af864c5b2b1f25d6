#pragma once
// The runner: idle until the first touch, then runs forward and slides for the rest of its
// life. Needs a HorizontalSlide and an AutoForward on its own object.
#include "engine/input/finger.h"
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "game/objects/auto_forward.h"
#include "game/objects/horizontal_slide.h"

class SlideAutoForwardPlayer : public engine::Component {
 public:
  engine::Ref<HorizontalSlide> slide;
  engine::Ref<AutoForward> autoForward;

  bool AllowMove() const { return allowMove_; }

  virtual void OnFingerDown(const engine::Finger& finger);
  // Sets the run on or off here, on the slide and on the forward move.
  virtual void ChangeAllowMove(bool status);

  void BeforeFirstFrame() override;
  void OnDestroyed() override;

 protected:
  void SetAllowMove(bool on) { allowMove_ = on; }

 private:
  bool allowMove_ = false;
  int downId_ = 0;
};
