/*
 * Buffers injected key, mouse and wheel reports and turns them into state that stays the same for
 * a whole frame. The injection methods write only pending fields of the current engine's service;
 * InputPhase moves these into the fields the readers return, then resets them. Mouse buttons are
 * ordinary key codes, so they share the same path.
 */
#include "engine/input/input.h"

#include "engine/runtime/log.h"

namespace engine {

namespace {
int K(KeyCode k) { return static_cast<int>(k); }
// Rejects None and out-of-range codes, which keeps the array indexing of the callers in bounds.
bool Valid(KeyCode k) { return K(k) > 0 && K(k) < static_cast<int>(KeyCode::Count); }
KeyCode MouseKey(int button) {
  // Other button numbers become None, which Valid rejects, so they read as not pressed.
  return button >= 0 && button <= 2 ? static_cast<KeyCode>(K(KeyCode::Mouse0) + button) : KeyCode::None;
}
}  // namespace

Input& Input::Get() { return Engine::Current().Service<Input>(); }

bool Input::GetKey(KeyCode k) { return Valid(k) && Get().held_[K(k)]; }
bool Input::GetKeyDown(KeyCode k) { return Valid(k) && Get().down_[K(k)]; }
bool Input::GetKeyUp(KeyCode k) { return Valid(k) && Get().up_[K(k)]; }
bool Input::GetMouseButton(int b) { return GetKey(MouseKey(b)); }
bool Input::GetMouseButtonDown(int b) { return GetKeyDown(MouseKey(b)); }
bool Input::GetMouseButtonUp(int b) { return GetKeyUp(MouseKey(b)); }
Vec3 Input::mousePosition() { return {Get().mouse_.x, Get().mouse_.y, 0}; }
Vec2 Input::mouseScrollDelta() { return Get().scroll_; }

bool Input::anyKey() {
  for (bool h : Get().held_)
    if (h) return true;
  return false;
}

// Opposite keys held together cancel to 0, while two keys for the same direction still count once.
float Input::KeyAxis(KeyCode neg1, KeyCode neg2, KeyCode pos1, KeyCode pos2) const {
  float v = 0;
  if (held_[K(neg1)] || held_[K(neg2)]) v -= 1;
  if (held_[K(pos1)] || held_[K(pos2)]) v += 1;
  return v;
}

float Input::GetAxis(const std::string& name) {
  Input& in = Get();
  if (name == "Horizontal") return in.KeyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
  if (name == "Vertical") return in.KeyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
  if (name == "Mouse X") return in.mouseDelta_.x * 0.1f;
  if (name == "Mouse Y") return in.mouseDelta_.y * 0.1f;
  if (name == "Mouse ScrollWheel") return in.scroll_.y * 0.1f;
  // insert reports true only for a new name, which limits the error to once per axis.
  if (in.warnedAxes_.insert(name).second) Log::Error("Input: unknown axis '" + name + "'");
  return 0;
}

void Input::PressKey(KeyCode k) {
  if (!Valid(k)) return;
  Input& in = Get();
  in.pendingPress_[K(k)] = true;
  in.keysBusy_ = true;
  // The sign tells which report came last and overwrites the earlier one: a press then a release
  // as the first reports store 1, then -2.
  in.pendingOrder_[K(k)] = ++in.orderCounter_;
}

void Input::ReleaseKey(KeyCode k) {
  if (!Valid(k)) return;
  Input& in = Get();
  in.pendingRelease_[K(k)] = true;
  in.keysBusy_ = true;
  in.pendingOrder_[K(k)] = -(++in.orderCounter_);  // negative: the release came last
}

void Input::SetMousePosition(Vec2 p) {
  Input& in = Get();
  // Movement is measured from where the pointer was, so the mouse axes follow the pointer.
  Vec2 from = in.mouseSet_ ? in.pendingMouse_ : in.mouse_;
  // Deltas add up over several calls: from x 100, moves to 110 and then 130 leave a pending delta
  // of 30.
  in.pendingDelta_ = in.pendingDelta_ + (p - from);
  in.pendingMouse_ = p;
  in.mouseSet_ = true;
}

void Input::MoveMouse(Vec2 d) {
  Input& in = Get();
  in.pendingDelta_ = in.pendingDelta_ + d;
  if (in.cursorLock != CursorLockMode::Locked) {
    in.pendingMouse_ = (in.mouseSet_ ? in.pendingMouse_ : in.mouse_) + d;
    in.mouseSet_ = true;
  }
}

void Input::Scroll(float notches, float horizontal) {
  Input& in = Get();
  in.pendingScroll_ = in.pendingScroll_ + Vec2{horizontal, notches};
}

void Input::InputPhase() {
  bool edges = false;
  // Starts at 1 because index 0 is None, and skips the keys entirely when nothing is pending or
  // left to clear.
  for (int i = 1; keysBusy_ && i < kKeys; ++i) {
    bool press = pendingPress_[i], release = pendingRelease_[i];
    down_[i] = up_[i] = false;
    if (press && release) {
      // Both within one frame: the later report decides what is held, and a tap reads as
      // down and up in this frame.
      bool pressLast = pendingOrder_[i] > 0;
      // Both edges read the old held_ value, so it must be assigned last. A tap on a free key
      // gives down and up and ends released; a held key released and pressed again also gives both
      // but stays held.
      down_[i] = pressLast || !held_[i];
      up_[i] = !pressLast || held_[i];
      held_[i] = pressLast;
    } else if (press && !held_[i]) {
      down_[i] = held_[i] = true;
    } else if (release && held_[i]) {
      up_[i] = true;
      held_[i] = false;
    }
    pendingPress_[i] = pendingRelease_[i] = false;
    edges = edges || down_[i] || up_[i];
  }
  // A press keeps this true for one more phase, which resets down_; if that phase finds no new
  // edge, the following one skips the loop.
  keysBusy_ = edges;  // the next phase clears this one's downs and ups
  if (mouseSet_) mouse_ = pendingMouse_;
  mouseSet_ = false;
  mouseDelta_ = pendingDelta_;
  scroll_ = pendingScroll_;
  pendingDelta_ = pendingScroll_ = {};
}

}  // namespace engine
