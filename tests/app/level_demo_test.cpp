// Every shipped level is won by the drags recorded in its scene, through the real game:
// startup, bootstrap, level manager, grapple and physics.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "app/commands.h"
#include "app/level_demo.h"
#include "app/scenario_runner.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/ui/text.h"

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

// Levels that can be lost record a losing line: played, it ends on the lose panel, whose
// restart and skip buttons are there to press. Level 7 is the first with a chaser.
TEST(LevelDemo, LosingLinesEndOnTheLosePanel) {
  engine::Log::SetStderr(false);
  app::LevelDemo demo(GP_SOURCE_DIR "/assets");
  std::string err;
  int levels = demo.LevelCount(err);
  ASSERT_TRUE(demo.HasLosingLine(7));
  int played = 0;
  for (int level = 1; level <= levels; ++level) {
    if (!demo.HasLosingLine(level)) continue;
    ++played;
    ASSERT_TRUE(demo.Load(level, err, app::LevelDemo::Line::Lose)) << err;
    std::vector<std::string> texts;
    app::LevelDemoResult r = demo.Play([&](const nlohmann::json& e) {
      if (e["type"] != "shown" || e["object"] != "LosePanel") return;
      // The panel as it stands when it appears: its visible labels.
      if (engine::GameObject* panel = engine::Engine::Current().Find("LosePanel"))
        for (engine::Text* t : panel->GetComponentsInChildren<engine::Text>()) texts.push_back(t->text());
    });
    EXPECT_TRUE(r.lost) << "level " << level << ": " << r.error;
    EXPECT_FALSE(r.won) << "level " << level;
    EXPECT_NE(std::find(texts.begin(), texts.end(), "重玩"), texts.end()) << "level " << level;
    EXPECT_NE(std::find(texts.begin(), texts.end(), "看视频跳过本关"), texts.end()) << "level " << level;
  }
  EXPECT_GE(played, 3);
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

// A level the loader refuses is reported with the loader's error, nothing said about its play.
TEST(LevelDemo, UnloadableLevelShowsTheLoadersError) {
  namespace fs = std::filesystem;
  fs::path root = fs::temp_directory_path() / ("gp_demo_" + std::to_string(::getpid()));
  fs::create_directories(root / "scenes");
  std::ofstream(root / "build.json") << R"({"scenes": ["scenes/a.json", "scenes/a.json", "scenes/bad.json"]})";
  std::ofstream(root / "scenes/a.json") << R"({"objects": []})";
  std::ofstream(root / "scenes/bad.json")
      << R"({"demo": {"steps": []}, "objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  EXPECT_EQ(app::RunDemo({"--assets", root.string(), "--levels", "1"}), 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("scenes/bad.json: object 'A': unknown component type 'Nope'"), std::string::npos) << err;
  fs::remove_all(root);
}

}  // namespace
