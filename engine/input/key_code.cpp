/*
 * Translates between key codes and their scenario names through one table indexed by the enum
 * value. Parsing lowercases the input and resolves two aliases before searching that table.
 */
#include "engine/input/key_code.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

namespace {
// The order must follow KeyCode exactly, because a code's value is its index here.
const char* const kNames[] = {
    "none",
    "space", "return", "escape", "backspace", "tab", "delete", "home", "end", "menu",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    "up arrow", "down arrow", "left arrow", "right arrow",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "mouse 0", "mouse 1", "mouse 2",
};
// Catches a missing or extra name, but not two names swapped.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(KeyCode::Count));
}  // namespace

const char* KeyName(KeyCode k) {
  auto i = static_cast<size_t>(k);
  // A negative value becomes a huge unsigned index, so this one comparison covers both ends.
  return i < static_cast<size_t>(KeyCode::Count) ? kNames[i] : "none";
}

bool ParseKeyCode(const std::string& name, KeyCode& out) {
  std::string n = name;
  std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return std::tolower(c); });
  if (n == "enter") n = "return";
  if (n == "back") n = "escape";  // the device's back key
  // Skips index 0, so "none" is not accepted as a key; on failure out is left untouched.
  for (size_t i = 1; i < static_cast<size_t>(KeyCode::Count); ++i)
    if (n == kNames[i]) {
      out = static_cast<KeyCode>(i);
      return true;
    }
  return false;
}

}  // namespace engine
