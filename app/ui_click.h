#pragma once
// Clicking an interface button by its object's name, as a tap on it would.
#include <string>

#include "engine/runtime/engine.h"

namespace app {

// False with `err` when no active object has that name, it has no button, or the button
// does not take clicks now.
bool ClickButton(engine::Engine& e, const std::string& objectName, std::string& err);

}  // namespace app
