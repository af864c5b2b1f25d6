// Real-time pacing of fixed frames: keeping up, catching up a little, never flinging forward.
#include <gtest/gtest.h>

#include "app/desktop/frame_pacer.h"

namespace frame_pacer_test {

using desktop::FramePacer;
using namespace std::chrono_literals;

TEST(FramePacer, KeepsUpWithRealTimeWithinItsCatchUpLimit) {
  const FramePacer::Clock::time_point t0{};
  FramePacer p(0.01, t0);  // 10 ms frames
  EXPECT_EQ(p.Due(t0), 1);
  EXPECT_EQ(p.UntilNext(t0 + 4ms), 6ms);   // ahead: wait for the next frame
  EXPECT_EQ(p.Due(t0 + 10ms), 1);
  EXPECT_EQ(p.Due(t0 + 45ms), 3);          // a slow picture: frames 2 to 4 were due
  EXPECT_EQ(p.UntilNext(t0 + 45ms), 5ms);
  // A stall of a second runs at most four frames and is not made up afterwards.
  EXPECT_EQ(p.Due(t0 + 1045ms), FramePacer::kMaxCatchUp);
  EXPECT_EQ(p.UntilNext(t0 + 1045ms), 10ms);
  EXPECT_EQ(p.Due(t0 + 1055ms), 1);
}

}  // namespace frame_pacer_test
