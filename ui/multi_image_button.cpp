/*
 * Sends a button's state colour to a list of images. The list is copied once from the companion
 * component, after which DoStateTransition does the tinting.
 */
#include "ui/multi_image_button.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/type_registry.h"

// Registers the base button's fields alone; the image list and the companion are looked up at
// start instead.
ENGINE_COMPONENT(MultiImageButton) { engine::Button::Fields(t); }

void MultiImageButton::BeforeFirstFrame() {
  targetGraphics = gameObject().GetComponent<MultiImageTargetGraphics>();
  if (MultiImageTargetGraphics* g = targetGraphics.get()) targetImages = g->targetImages;
  Button::BeforeFirstFrame();
  // Needs the list filled above. Instant, so the images start in their state colour without a
  // visible fade.
  DoStateTransition(interactable() ? engine::SelectionState::Normal : engine::SelectionState::Disabled, true);
}

void MultiImageButton::DoStateTransition(engine::SelectionState state, bool instant) {
  // Without a companion, or before BeforeFirstFrame has found it, nothing is tinted.
  if (!targetGraphics) return;
  engine::Color c{1, 1, 1, 1};
  switch (state) {
    case engine::SelectionState::Normal: c = colors.normalColor; break;
    case engine::SelectionState::Highlighted: c = colors.highlightedColor; break;
    case engine::SelectionState::Pressed: c = colors.pressedColor; break;
    case engine::SelectionState::Selected: c = colors.selectedColor; break;
    case engine::SelectionState::Disabled: c = colors.disabledColor; break;
  }
  const float duration = instant ? 0.f : colors.fadeDuration;
  for (const auto& image : targetImages)
    if (engine::Image* img = image.get()) img->CrossFadeColor(c, duration, true, true);
}
