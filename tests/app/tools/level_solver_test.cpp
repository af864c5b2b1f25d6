// grapple solve: finds level 2's bank shot off the ceiling, the same on one worker as on
// several, and --write stores it so that the level checks as won.
#include <gtest/gtest.h>

#include "app/commands.h"
#include "app/game_session.h"
#include "app/tools/level_check.h"
#include "app/tools/level_solver.h"
#include "app/tools/scene_writer.h"
#include "app/tools/widest_run.h"
#include "engine/runtime/log.h"
#include "game/grapple/grapple_shooter.h"
#include "tools_fixture.h"

namespace {

// Both solvers record the middle of the first widest run of winning choices.
TEST(WidestRun, PicksTheMiddleOfTheFirstWidestRun) {
  struct Case {
    std::vector<bool> wins;
    int middle;
  } cases[] = {
      {{}, -1}, {{false, false}, -1}, {{true}, 0}, {{true, true, false, true, true}, 0},
      {{false, true, true, true, true, false}, 2}, {{true, false, true, true, true}, 3},
  };
  for (const Case& c : cases) EXPECT_EQ(app::MiddleOfWidestRun(c.wins), c.middle) << testing::PrintToString(c.wins);
}

using tools_test::AssetsCopy;

TEST(LevelSolver, FindsLevelTwosBounceTheSameOnAnyNumberOfWorkers) {
  engine::Log::SetStderr(false);
  app::LevelSolver solver(GP_SOURCE_DIR "/assets");
  app::SolveOptions one;
  one.throws = 1;
  one.workers = 1;
  app::SolveResult a = solver.Solve(2, one);
  ASSERT_TRUE(a.solved) << a.error;
  EXPECT_EQ(a.throws, 1);
  EXPECT_GT(a.difficulty, 0);
  EXPECT_LT(a.difficulty, 0.2);  // a narrow window: the straight throws hit the pillar

  app::SolveOptions many = one;
  many.workers = 4;
  app::SolveResult b = solver.Solve(2, many);
  EXPECT_EQ(a.recording, b.recording);
  EXPECT_EQ(a.difficulty, b.difficulty);

  // Played back, the winning aim reflects off the ceiling before it sticks.
  app::LevelDemo demo(GP_SOURCE_DIR "/assets");
  std::string err;
  ASSERT_TRUE(demo.LoadRecording(2, a.recording, err)) << err;
  size_t bounces = 0;
  app::LevelDemoResult r = demo.Play([&](const nlohmann::json& e) {
    if (e["type"] == "sound" && e.value("clip", "") == "shoot" && GrappleShooter::Instance())
      bounces = GrappleShooter::Instance()->points.size();
  });
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(bounces, 1u);
}

// The last throw is cut short (a run of directions stops at its first win, positions known to
// win are not played on); the answer and the figure are those of playing every game.
TEST(LevelSolver, CuttingTheLastThrowShortKeepsTheAnswerAndTheFigure) {
  engine::Log::SetStderr(false);
  app::LevelSolver solver(GP_SOURCE_DIR "/assets");
  // Level 2 is won in one throw, so its second throw only adds to the figure; level 3 is won
  // on its last throw, so the answer comes from there.
  for (int level : {2, 3}) {
    app::SolveOptions full;
    full.throws = 2;
    full.directions = 24;
    full.workers = 4;
    full.exhaustive = true;
    app::SolveResult all = solver.Solve(level, full);
    ASSERT_TRUE(all.solved) << "level " << level << ": " << all.error;
    // Several workers: which games are cut depends on the order results arrive in.
    app::SolveOptions quick = full;
    quick.exhaustive = false;
    app::SolveResult cut = solver.Solve(level, quick);
    EXPECT_EQ(cut.recording, all.recording) << "level " << level;
    EXPECT_EQ(cut.difficulty, all.difficulty) << "level " << level;
    EXPECT_LT(cut.runs, all.runs) << "level " << level;
    quick.difficultyOnly = true;
    EXPECT_EQ(solver.Solve(level, quick).difficulty, all.difficulty) << "level " << level;
  }
}

TEST(LevelSolver, WriteStoresTheWinAsTheScenesDemoKeepingTheRest) {
  engine::Log::SetStderr(false);
  AssetsCopy assets("solve");
  assets.Edit("scenes/level2.json", [](nlohmann::ordered_json& s) { s.erase("demo"); });
  EXPECT_FALSE(app::LevelCheck(assets.root()).Run(2).ok());

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int status = app::RunSolve({"--assets", assets.root().string(), "scenes/level2.json", "--throws", "1", "--write"});
  std::string out = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("won in 1 throw"), std::string::npos) << out;

  nlohmann::ordered_json scene = assets.Read("scenes/level2.json");
  std::vector<std::string> keys;
  for (auto& [k, v] : scene.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"name", "notes", "objects", "demo"}));
  app::LevelCheckResult r = app::LevelCheck(assets.root()).Run(2);
  EXPECT_TRUE(r.ok()) << (r.problems.empty() ? "" : r.problems[0]);
  EXPECT_EQ(r.throws, 1);
}

TEST(LevelSolver, NoWinWithinTheLimitExitsOne) {
  engine::Log::SetStderr(false);
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // Level 3 needs two throws.
  int status = app::RunSolve({"--assets", GP_SOURCE_DIR "/assets", "level3", "--throws", "1", "--directions", "36"});
  std::string out = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1) << out;
  EXPECT_NE(out.find("no win within 1 throws"), std::string::npos) << out;
}

// A runner level has nothing to throw: the search steers its one touch, the same on any number
// of workers, and the stored answer checks as won.
TEST(LevelSolver, RunnerLevelIsWonBySteeringItsOneTouch) {
  engine::Log::SetStderr(false);
  AssetsCopy assets("solve_runner");
  assets.Edit("scenes/level14.json", [](nlohmann::ordered_json& s) { s.erase("demo"); });
  app::SolveOptions one;
  one.workers = 1;
  app::SolveResult a = app::LevelSolver(assets.root()).Solve(14, one);
  ASSERT_TRUE(a.solved) << a.error;
  EXPECT_TRUE(a.runner);
  app::SolveOptions many = one;
  many.workers = 4;
  EXPECT_EQ(app::LevelSolver(assets.root()).Solve(14, many).recording, a.recording);

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  int status = app::RunSolve({"--assets", assets.root().string(), "level14", "--write"});
  std::string out = testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  ASSERT_EQ(status, 0) << out;
  EXPECT_NE(out.find("won in 1 touch"), std::string::npos) << out;
  app::LevelCheckResult r = app::LevelCheck(assets.root()).Run(14);
  EXPECT_TRUE(r.ok()) << (r.problems.empty() ? "" : r.problems[0]);
  EXPECT_TRUE(r.runner);
}

}  // namespace
