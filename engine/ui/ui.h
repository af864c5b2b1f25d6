#pragma once
// Interface entry points for scenarios and the desktop.
#include <string>

namespace engine {

class UI {
 public:
  // Clicks the button on the active object named `objectName`. False with `err` when there is
  // no such object, it has no button, or the button is not interactable.
  static bool ClickByName(const std::string& objectName, std::string& err);
  // Types `text` into the input field on the active object named `objectName` and ends editing.
  static bool SubmitTextByName(const std::string& objectName, const std::string& text, std::string& err);
};

}  // namespace engine
