/*
 * Turns elapsed steady-clock time into a count of fixed frames by moving one due time forward in
 * whole steps.
 */
#include "app/desktop/frame_pacer.h"

#include <algorithm>

namespace desktop {

FramePacer::FramePacer(double frameTime, Clock::time_point start)
    : step_(std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameTime > 0 ? frameTime : 1.0 / 60))),
      next_(start) {}

int FramePacer::Due(Clock::time_point now) {
  // A frame due exactly now counts: 2.5 steps past due gives 2 + 1 = 3.
  long behind = now < next_ ? 0 : static_cast<long>((now - next_) / step_) + 1;
  if (behind > kMaxCatchUp) {
    // Time lost to a stall is not made up.
    next_ = now - step_ * (kMaxCatchUp - 1);
    behind = kMaxCatchUp;
  }
  // Runs one frame even when early, pushing next_ further ahead.
  const int n = static_cast<int>(std::max(1L, behind));
  next_ += step_ * n;
  return n;
}

FramePacer::Clock::duration FramePacer::UntilNext(Clock::time_point now) const {
  return now < next_ ? next_ - now : Clock::duration::zero();
}

}  // namespace desktop
