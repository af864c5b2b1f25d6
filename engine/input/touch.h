#pragma once
// The touch package: global finger events for the whole game.
//
// Guarantees, per input phase (once per frame, after the physics steps):
//   1. queued reports (Down / Move / Up, from tests, scenarios or the desktop's mouse) are
//      applied in the order they were made;
//   2. OnFingerDown for every finger that went down, by finger index, showing it where it
//      went down;
//   3. OnFingerUpdate for every finger touching the screen this frame, by finger index; a
//      finger that went up this frame gets its last update (at its release position) here;
//   4. OnFingerUp for every finger that went up, by finger index.
// A finger that goes down and up within one frame is reported down, updated and up; one
// that goes up and down again within a frame starts its new touch in the next frame.
// Bad reports (down of a finger already down, move or up of a finger not down, a negative
// index) are logged as errors and ignored.
#include <map>
#include <vector>

#include "engine/input/finger.h"
#include "engine/input/finger_event.h"
#include "engine/runtime/engine.h"

namespace engine {

class Touch : public EngineService {
 public:
  // The touch package of the running engine.
  static Touch& Get();

  static FingerEvent& OnFingerDown() { return Get().fingerDown_; }
  static FingerEvent& OnFingerUpdate() { return Get().fingerUpdate_; }
  static FingerEvent& OnFingerUp() { return Get().fingerUp_; }

  // Reports, applied at the next input phase. Positions are screen pixels (origin bottom-left).
  static void Down(int index, Vec2 position) { Get().Queue(Kind::Down, index, position); }
  static void Move(int index, Vec2 position) { Get().Queue(Kind::Move, index, position); }
  static void Up(int index, Vec2 position) { Get().Queue(Kind::Up, index, position); }

  // Fingers touching the screen now, by index.
  std::vector<Finger> fingers() const;
  const Finger* FindFinger(int index) const;
  int fingerCount() const { return static_cast<int>(fingers_.size()); }

  void InputPhase() override;

 private:
  enum class Kind { Down, Move, Up };
  struct Report {
    Kind kind;
    int index;
    Vec2 position;
  };
  void Queue(Kind kind, int index, Vec2 position) { queue_.push_back({kind, index, position}); }
  // False: this report and the rest wait for the next input phase.
  bool Apply(const Report& r);
  void Age();

  FingerEvent fingerDown_, fingerUpdate_, fingerUp_;
  std::vector<Report> queue_;
  std::vector<Finger> downs_;  // this phase's new fingers, as they went down
  std::map<int, Finger> fingers_;  // ordered by index: the documented event order
};

}  // namespace engine
