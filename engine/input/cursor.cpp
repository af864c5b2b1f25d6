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
    default: return "none";
  }
}

bool FieldCodec<CursorLockMode>::Decode(const nlohmann::json& j, CursorLockMode& out, LoadContext&,
                                        std::string& err) {
  if (!j.is_string()) return detail::Fail(err, "\"none\", \"locked\" or \"confined\"", j);
  const std::string s = j.get<std::string>();
  for (CursorLockMode m : {CursorLockMode::None, CursorLockMode::Locked, CursorLockMode::Confined})
    if (s == CursorLockModeName(m)) {
      out = m;
      return true;
    }
  err = "unknown pointer lock mode '" + s + "' (expected \"none\", \"locked\" or \"confined\")";
  return false;
}

}  // namespace engine
