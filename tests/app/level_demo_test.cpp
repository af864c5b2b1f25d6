// Every shipped level is won by the drags recorded in its scene, through the real game:
// startup, bootstrap, level manager, grapple and physics.
#include <gtest/gtest.h>

#include "app/level_demo.h"
#include "app/scenario_runner.h"
#include "engine/runtime/log.h"

namespace {

TEST(LevelDemo, EveryShippedLevelIsWonByItsRecordedDrags) {
  engine::Log::SetStderr(false);
  app::LevelDemo demo(GP_SOURCE_DIR "/assets");
  std::string err;
  int levels = demo.LevelCount(err);
  ASSERT_GE(levels, 3) << err;
  for (int level = 1; level <= levels; ++level) {
    ASSERT_TRUE(demo.Load(level, err)) << err;
    app::LevelDemoResult r = demo.Play();
    EXPECT_TRUE(r.won) << "level " << level << ": " << r.error;
    EXPECT_GT(r.finishTime, 0) << "level " << level;
    EXPECT_NEAR(r.panelTime - r.finishTime, 3.0, 1e-3) << "level " << level;
  }
}

// Without its drags a level is not won: the win comes from the play, not from the runner.
TEST(LevelDemo, LevelOneIsNotWonWithoutDrags) {
  engine::Log::SetStderr(false);
  app::LevelDemo demo(GP_SOURCE_DIR "/assets");
  std::string err;
  ASSERT_TRUE(demo.Load(1, err)) << err;
  nlohmann::json s = demo.scenario();
  nlohmann::json steps = nlohmann::json::array();
  for (auto& step : s["steps"])
    if (step["do"] != "drag") steps.push_back(step);
  s["steps"] = steps;
  app::ScenarioRunner runner;
  ASSERT_TRUE(runner.Load(s, err)) << err;
  EXPECT_EQ(runner.Run([](const nlohmann::json&) {}, err), 1);
  EXPECT_NE(err.find("WinPanel"), std::string::npos) << err;
}

}  // namespace
