#pragma once
// The system pointer: lock mode and visibility, kept by the input service so that the
// desktop front end can apply them to its window.
#include <string>

#include "engine/runtime/enum_table.h"

namespace engine {

enum class CursorLockMode { None, Locked, Confined };

class Cursor {
 public:
  static bool visible();
  static void SetVisible(bool on);
  static CursorLockMode lockState();
  static void SetLockState(CursorLockMode mode);
};

const char* CursorLockModeName(CursorLockMode m);

// Scene JSON: "none", "locked" or "confined".

}  // namespace engine

ENGINE_ENUM(engine::CursorLockMode, "pointer lock mode", {"none", engine::CursorLockMode::None},
            {"locked", engine::CursorLockMode::Locked}, {"confined", engine::CursorLockMode::Confined})
