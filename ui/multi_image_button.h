#pragma once
// A button that tints a whole list of images (a face and its icon, say) instead of one
// graphic. The list comes from the MultiImageTargetGraphics on the same object, read once
// before the first frame; later changes to the companion's list do not reach the button.
// Tinting uses the button's plain state colours (the multiplier is not applied), white for a
// state it does not know, cross-faded in unscaled time, alpha included.
#include <vector>

#include "engine/ui/button.h"
#include "ui/multi_image_target_graphics.h"

class MultiImageButton : public engine::Button {
 public:
  std::vector<engine::Ref<engine::Image>> targetImages;
  engine::Ref<MultiImageTargetGraphics> targetGraphics;

  void BeforeFirstFrame() override;
  void DoStateTransition(engine::SelectionState state, bool instant) override;
};
