/*
 * Forwards pointer state to the current engine's input service, so nothing is stored here and a
 * change is readable at once, without waiting for an input phase.
 */
#include "engine/input/cursor.h"

#include "engine/input/input.h"

namespace engine {

bool Cursor::visible() { return Input::Get().cursorVisible; }
void Cursor::SetVisible(bool on) { Input::Get().cursorVisible = on; }
CursorLockMode Cursor::lockState() { return Input::Get().cursorLock; }
void Cursor::SetLockState(CursorLockMode mode) { Input::Get().cursorLock = mode; }

const char* CursorLockModeName(CursorLockMode m) {
  switch (m) {
    case CursorLockMode::Locked: return "locked";
    case CursorLockMode::Confined: return "confined";
    // Covers None as well as any value outside the enumerators.
    default: return "none";
  }
}

}  // namespace engine
