#include "app/ui_click.h"

#include "engine/ui/ui.h"

namespace app {

// The same path as a tap: an object a tap could not press (not interactable, inactive, in a
// group that blocks input) refuses the click.
bool ClickButton(engine::Engine& e, const std::string& objectName, std::string& err) {
  (void)e;  // UI::ClickByName works on the running engine, the one the scenario drives
  return engine::UI::ClickByName(objectName, err);
}

}  // namespace app
