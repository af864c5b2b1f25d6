#pragma once
// Keyboard keys and mouse buttons, and their names for scenarios ("space", "left shift",
// "escape", "a", "up arrow", "mouse 0"...).
#include <string>

namespace engine {

enum class KeyCode {
  None,
  Space, Return, Escape, Backspace, Tab, Delete, Home, End, Menu,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Mouse0, Mouse1, Mouse2,
  Count
};

const char* KeyName(KeyCode k);
// Case-insensitive; false for an unknown name.
bool ParseKeyCode(const std::string& name, KeyCode& out);

}  // namespace engine
