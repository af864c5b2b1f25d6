// Debug lines stay listed for their lifetime in game time, and at least for the frame they
// were added in.
#include <gtest/gtest.h>

#include "engine/media/debug_lines.h"

namespace {

TEST(DebugLines, ListedForTheirLifetime) {
  engine::EngineConfig c;
  c.loadProjectSettings = false;
  engine::Engine e(c);
  e.RunFrames(1, 0.1f);
  engine::DebugLines::DrawLine({0, 0, 0}, {1, 0, 0}, {1, 0, 0, 1}, 0);
  engine::DebugLines::DrawRay({0, 0, 0}, {0, 2, 0}, {0, 1, 0, 1}, 0.25f);
  auto& d = engine::DebugLines::Get();
  ASSERT_EQ(d.lines().size(), 2u);
  EXPECT_EQ(d.lines()[1].end, engine::Vec3(0, 2, 0));
  e.RunFrames(1, 0.1f);
  ASSERT_EQ(d.lines().size(), 1u) << "a zero-length lifetime: one frame";
  e.RunFrames(1, 0.1f);
  EXPECT_EQ(d.lines().size(), 1u);
  e.RunFrames(1, 0.1f);
  EXPECT_TRUE(d.lines().empty());
  EXPECT_EQ(d.added(), 2);
}

}  // namespace
