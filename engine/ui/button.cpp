/*
 * Turns pointer events and scripted clicks into a visual state, a trace entry and handler calls.
 * The flags for interactable, hovered and pressed are updated first; Refresh then derives one
 * state from them and passes it to DoStateTransition. A release over the button and a direct call
 * both end in Click.
 */
#include "engine/ui/button.h"

#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/type_registry.h"

namespace engine {

ENGINE_COMPONENT(Button) { Button::Fields(t); }

Image* Button::graphic() const {
  if (Image* i = targetGraphic.get()) return i;
  return gameObject().GetComponent<Image>();
}

SelectionState Button::currentState() const {
  // The order is the priority: a button both held and hovered reads as Pressed.
  if (!interactable_) return SelectionState::Disabled;
  if (pressed_) return SelectionState::Pressed;
  if (hovered_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Button::Refresh(bool instant) {
  if (!enabledAndActive()) return;
  DoStateTransition(currentState(), instant);
}

void Button::DoStateTransition(SelectionState state, bool instant) {
  Image* g = graphic();
  if (!g) return;
  Color c;
  switch (state) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
  }
  // The fade runs on unscaled time, so slowed game time does not slow it.
  g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0.f : colors.fadeDuration, true, true);
}

void Button::SetInteractable(bool on) {
  if (on == interactable_) return;
  interactable_ = on;
  // Drops a held press, so the button does not return in the pressed look when made interactable
  // again.
  if (!on) pressed_ = false;
  Refresh(false);
}

bool Button::Click() {
  if (!interactable_ || !enabledAndActive()) return false;
  ++clickCount_;
  Engine::Current().trace().Emit("click", [&](nlohmann::json& j) { j["object"] = name(); });
  bool wasPressed = pressed_;
  pressed_ = true;
  Refresh(false);
  // Taken before the handlers run: afterwards members may be touched only if it still resolves.
  Ref<Button> self(this);
  onClick.Invoke();
  // A handler may have destroyed or disabled the button.
  if (!self) return true;
  pressed_ = wasPressed;
  Refresh(false);
  return true;
}

void Button::PointerEnter() {
  hovered_ = true;
  Refresh(false);
}

void Button::PointerExit() {
  hovered_ = false;
  pressed_ = false;
  Refresh(false);
}

void Button::PointerDown() {
  if (!interactable_) return;
  pressed_ = true;
  Refresh(false);
}

void Button::PointerUp() {
  bool was = pressed_;
  // Cleared before Click, which saves and restores this flag; otherwise the button would stay
  // pressed after the release.
  pressed_ = false;
  if (was && hovered_) {
    Click();
    return;
  }
  Refresh(false);
}

void Button::OnEnable() { Refresh(true); }

void Button::OnDisable() {
  hovered_ = pressed_ = false;
}

}  // namespace engine
