#pragma once
// A one-line text entry. onValueChanged runs on every change, onEndEdit when editing ends
// (Submit); handlers read text(). characterLimit 0 means no limit (counted in characters,
// UTF-8 aware, so a limit never cuts a character in half).
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/scene_event.h"
#include "engine/runtime/type_registry.h"

namespace engine {

class InputField : public Component {
 public:
  // ---- settings
  std::string placeholder;
  int characterLimit = 0;
  bool interactable = true;
  SceneEvent onValueChanged;
  SceneEvent onEndEdit;

  const std::string& text() const { return text_; }
  void SetText(const std::string& t);
  // Types `t` as the whole text and ends editing (scenarios, the desktop).
  void Submit(const std::string& t);

 static void Register(TypeBuilder<InputField>& t);

 private:
  std::string text_;
};

}  // namespace engine
