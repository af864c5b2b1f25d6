#pragma once
// The system pointer: lock mode and visibility, kept by the input service so that the
// desktop front end can apply them to its window.
#include <string>

#include "engine/runtime/field_codec.h"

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
template <>
struct FieldCodec<CursorLockMode> {
  static const char* Name() { return "pointer lock mode"; }
  static bool Decode(const nlohmann::json& j, CursorLockMode& out, LoadContext&, std::string& err);
};

}  // namespace engine
