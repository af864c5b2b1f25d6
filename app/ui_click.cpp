#include "app/ui_click.h"

#include "engine/ui/button.h"

namespace app {

bool ClickButton(engine::Engine& e, const std::string& objectName, std::string& err) {
  engine::GameObject* o = e.Find(objectName);
  if (!o) {
    err = "no active object named '" + objectName + "'";
    return false;
  }
  auto* button = o->GetComponent<engine::Button>();
  if (!button) {
    err = "'" + objectName + "' has no button";
    return false;
  }
  if (!button->Click()) {
    err = "button '" + objectName + "' does not take clicks now";
    return false;
  }
  return true;
}

}  // namespace app
