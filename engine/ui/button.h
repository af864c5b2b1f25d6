#pragma once
// A button. A click (Click(), or a tap the desktop reports) runs, when the button is
// interactable and active: trace "click" {object}, the pressed look, the onClick handlers
// (scene bindings first, then code listeners), then the normal look.
// The look changes through DoStateTransition(state, instant), which subclasses may replace;
// the default one cross-fades targetGraphic to the state's colour times the multiplier.
// It is called instantly when the button is enabled, and with a fade on every later change.
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/scene_event.h"
#include "engine/ui/color_block.h"
#include "engine/ui/image.h"

namespace engine {

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

class Button : public Component {
 public:
  // ---- settings
  SceneEvent onClick;
  ColorBlock colors;
  Ref<Image> targetGraphic;  // the image on the same object when unset

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on);

  // Runs a click as a tap would. False (nothing happens) when not interactable or inactive.
  bool Click();
  // Pointer feedback from the desktop.
  void PointerEnter();
  void PointerExit();
  void PointerDown();
  void PointerUp();

  SelectionState currentState() const;
  int clickCount() const { return clickCount_; }

  void OnEnable() override;
  void OnDisable() override;

  // Registers Button's settings on a derived type.
  template <class T>
  static void Fields(TypeBuilder<T>& t) {
    t.Field("onClick", static_cast<SceneEvent T::*>(&Button::onClick))
        .Field("colors", static_cast<ColorBlock T::*>(&Button::colors))
        .Field("targetGraphic", static_cast<Ref<Image> T::*>(&Button::targetGraphic))
        .Field("interactable", static_cast<bool T::*>(&Button::interactable_))
        .Op("Click", static_cast<void (T::*)()>(&Button::ClickOp))
        .Op("SetInteractable", static_cast<void (T::*)(bool)>(&Button::SetInteractable));
  }

 protected:
  virtual void DoStateTransition(SelectionState state, bool instant);
  Image* graphic() const;
  bool interactable_ = true;

 private:
  void ClickOp() { Click(); }
  void Refresh(bool instant);
  bool hovered_ = false;
  bool pressed_ = false;
  int clickCount_ = 0;
};

}  // namespace engine
