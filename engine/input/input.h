#pragma once
// Keyboard, mouse and the named input axes, for developer aids and the desktop.
//
// Guarantees: a key pressed through PressKey reads as held from the next input phase until
// ReleaseKey's input phase; GetKeyDown / GetKeyUp are true only in the frame of that input
// phase. A key pressed and released before one input phase still reads as down (and up) in
// that one frame, so a tap is never lost.
// Axes (no smoothing, so headless runs read exact values):
//   "Horizontal"  -1 / 0 / +1 from A/D or the left/right arrows
//   "Vertical"    -1 / 0 / +1 from S/W or the down/up arrows
//   "Mouse X", "Mouse Y"   mouse movement this frame in pixels x 0.1
//   "Mouse ScrollWheel"    wheel movement this frame in notches x 0.1 (positive: away from user)
// An unknown axis name is logged as an error once and reads 0.
#include <array>
#include <set>
#include <string>

#include "engine/input/cursor.h"
#include "engine/input/key_code.h"
#include "engine/runtime/engine.h"

namespace engine {

class Input : public EngineService {
 public:
  static Input& Get();

  // ---- reading (game code)
  static bool GetKey(KeyCode k);
  static bool GetKeyDown(KeyCode k);
  static bool GetKeyUp(KeyCode k);
  static bool GetMouseButton(int button);      // 0 left, 1 right, 2 middle
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static float GetAxis(const std::string& name);
  static float GetAxisRaw(const std::string& name) { return GetAxis(name); }
  // Pixels, origin bottom-left; z is 0.
  static Vec3 mousePosition();
  // Wheel notches this frame (y; x for a horizontal wheel).
  static Vec2 mouseScrollDelta();
  static bool anyKey();

  // ---- injection (tests, scenarios, the desktop), applied at the next input phase
  static void PressKey(KeyCode k);
  static void ReleaseKey(KeyCode k);
  static void SetMousePosition(Vec2 pixels);
  // Relative movement, also while the pointer is locked (the position then stays put).
  static void MoveMouse(Vec2 deltaPixels);
  static void Scroll(float notches, float horizontalNotches = 0);

  // ---- system pointer state (see Cursor)
  bool cursorVisible = true;
  CursorLockMode cursorLock = CursorLockMode::None;

  void InputPhase() override;

 private:
  static constexpr int kKeys = static_cast<int>(KeyCode::Count);
  float KeyAxis(KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) const;
  std::array<bool, kKeys> held_{}, down_{}, up_{};
  std::array<bool, kKeys> pendingPress_{}, pendingRelease_{};
  std::array<int, kKeys> pendingOrder_{};  // which came last when both are pending
  int orderCounter_ = 0;
  // A key was reported, or went down or up, since the last input phase: without one the
  // phase has nothing to do for keys.
  bool keysBusy_ = false;
  Vec2 mouse_, pendingMouse_;
  bool mouseSet_ = false;
  Vec2 mouseDelta_, pendingDelta_;
  Vec2 scroll_, pendingScroll_;
  std::set<std::string> warnedAxes_;
};

}  // namespace engine
