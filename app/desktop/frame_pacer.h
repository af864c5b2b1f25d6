#pragma once
// Real-time pacing of a played window run whose game advances in fixed frames (the frame time
// a scenario uses), so the run can be replayed headless frame for frame.
// Guarantees: over time, game frames keep up with real time at one frame per `frameTime`;
// before each picture at most kMaxCatchUp frames run (a slow picture or a stall slows the
// game down rather than flinging it forward); when ahead, Wait sleeps until the next frame is due.
#include <chrono>

namespace desktop {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kMaxCatchUp = 4;

  explicit FramePacer(double frameTime, Clock::time_point start = Clock::now());

  // How many frames to run now (1 to kMaxCatchUp); counts them as run.
  int Due(Clock::time_point now);
  // How long until the next frame is due (zero when it is due already).
  Clock::duration UntilNext(Clock::time_point now) const;

 private:
  Clock::duration step_;
  Clock::time_point next_;  // when the next frame is due
};

}  // namespace desktop
