#pragma once
// Clicking an interface button by its object's name, as a tap on it would.
#include <string>

#include "engine/runtime/engine.h"

namespace app {

// False with `err` when no active object has that name, it has no button, or a tap could not
// click it now (not interactable, disabled, or in a group that blocks input).
bool ClickButton(engine::Engine& e, const std::string& objectName, std::string& err);

}  // namespace app
