// grapple check: the shipped levels pass; a level whose drags do not win, one without a
// finish and one whose losing line wins each fail with a line saying so; the report gives the
// solver's difficulty figure.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>

#include "app/commands.h"
#include "app/tools/level_check.h"
#include "app/tools/level_solver.h"
#include "app/tools/scene_arg.h"
#include "engine/runtime/log.h"
#include "tools_fixture.h"

namespace {

using tools_test::AssetsCopy;
using ojson = nlohmann::ordered_json;

// Goes through the build list by number from 1, so a newly shipped level is covered without a
// change here. The lower bound of 3 keeps the loop from passing on an empty or unreadable list.
TEST(LevelCheck, EveryShippedLevelIsPlayable) {
  engine::Log::SetStderr(false);
  app::LevelCheck check(GP_SOURCE_DIR "/assets");
  std::string err;
  int levels = check.demo().LevelCount(err);
  ASSERT_GE(levels, 3) << err;
  for (int level = 1; level <= levels; ++level) {
    app::LevelCheckResult r = check.Run(level);
    // The first problem is read only if there is one, as the list is empty for a level that
    // passes.
    EXPECT_TRUE(r.ok()) << "level " << level << ": " << (r.problems.empty() ? "" : r.problems[0]);
    EXPECT_GE(r.throws, 1) << "level " << level;
    EXPECT_GT(r.finishTime, 0) << "level " << level;
  }
}

TEST(LevelCheck, BrokenLevelsFailWithTheReason) {
  engine::Log::SetStderr(false);
  // The edits address the scene by position, such as the second demo step and the third object of
  // level 1. Reordering those in the shipped scene means updating the cases.
  struct Case {
    const char* what;
    std::function<void(ojson&)> change;
    const char* says;
  } cases[] = {
      {"drags that do not win",
       [](ojson& s) { s["demo"]["steps"][1]["to"] = {100, 400}; },  // level 1 dragged left
       "the recorded drags do not win"},
      {"no finish",
       [](ojson& s) {
         // The objects to keep are gathered in a new array, because erasing from the array while
         // looping over it would invalidate the loop.
         ojson kept = ojson::array();
         for (auto& o : s["objects"])
           if (o.value("name", "") != "FinishLine") kept.push_back(o);
         s["objects"] = kept;
       },
       "no finish"},
      {"a losing line that wins", [](ojson& s) { s["lose"] = s["demo"]; }, "the recorded losing line wins"},
      {"an unknown tag", [](ojson& s) { s["objects"][2]["tag"] = "Wal"; }, "tag 'Wal' is not in project.json"},
  };
  for (const Case& c : cases) {
    // A new copy for each case keeps one edit from carrying over into the next.
    AssetsCopy assets("check");
    assets.Edit("scenes/level1.json", c.change);
    app::LevelCheckResult r = app::LevelCheck(assets.root()).Run(1);
    ASSERT_FALSE(r.ok()) << c.what;
    std::string all;
    // One edit may raise several problems, so the expected text is looked for in all of them
    // together.
    for (auto& p : r.problems) all += p + "\n";
    EXPECT_NE(all.find(c.says), std::string::npos) << c.what << ": " << all;

    testing::internal::CaptureStdout();
    // Level 2 is left unedited, so the command must go on past the failing level 1, count 1 of 2
    // as playable and still return 1.
    int status = app::RunCheck({"--assets", assets.root().string(), "level1", "level2"});
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 1) << c.what << ": " << out;
    EXPECT_NE(out.find("level 1 scenes/level1.json: FAILED"), std::string::npos) << out;
    EXPECT_NE(out.find("1 of 2 levels playable"), std::string::npos) << out;
  }
}

// A runner level needs its runner and a FinishTrigger the runner sets off, not a grapple rig
// and a "Finish" tag.
TEST(LevelCheck, ARunnerLevelNeedsAFinishTriggerForTheRunnersTag) {
  engine::Log::SetStderr(false);
  struct Case {
    const char* what;
    std::function<void(ojson&)> change;
    const char* says;  // empty: playable
  } cases[] = {
      {"as shipped", [](ojson&) {}, ""},
      {"finish waiting for another tag",
       [](ojson& s) {
         // Relies on the finish trigger being the second component of the object named "Finish" in
         // level 14. Its tag is changed to one the runner does not carry.
         for (auto& o : s["objects"])
           if (o.value("name", "") == "Finish") o["components"][1]["settings"]["playerTag"] = "Enemy";
       },
       "waits for tag 'Enemy', which runner 'RunnerPlayer' does not carry"},
      {"no finish trigger",
       [](ojson& s) {
         ojson kept = ojson::array();
         for (auto& o : s["objects"])
           if (o.value("name", "") != "Finish") kept.push_back(o);
         s["objects"] = kept;
       },
       "no finish (a runner level ends at an object with a FinishTrigger)"},
  };
  for (const Case& c : cases) {
    AssetsCopy assets("runner");
    assets.Edit("scenes/level14.json", c.change);
    app::LevelCheck check(assets.root());
    std::string err;
    // Turns the scene's name into its level number; a result of 0 or less fails the test with the
    // reason.
    int level = app::LevelOfScene(check.demo(), "level14", err);
    ASSERT_GT(level, 0) << err;
    // Looks only at how the level is built, without the full Run used for the grapple cases above.
    std::vector<std::string> problems = check.CheckStructure(level);
    std::string all;
    for (auto& p : problems) all += p + "\n";
    // An empty expectation demands no problems at all, so the shipped scene also guards against
    // false alarms.
    if (*c.says == 0) EXPECT_TRUE(problems.empty()) << c.what << ": " << all;
    else EXPECT_NE(all.find(c.says), std::string::npos) << c.what << ": " << all;
  }
}

TEST(LevelCheck, ArgumentsThatNameNoLevelAreRefused) {
  testing::internal::CaptureStderr();
  // The first argument is a real scene that is not a level, the second names nothing. Both must
  // give 2, while the message is searched for in their combined output.
  EXPECT_EQ(app::RunCheck({"--assets", GP_SOURCE_DIR "/assets", "scenes/startup.json"}), 2);
  EXPECT_EQ(app::RunCheck({"--assets", GP_SOURCE_DIR "/assets", "nosuchlevel"}), 2);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("is not a level of the build list"), std::string::npos) << said;
}

// The report's difficulty is the solver's own figure, for a grapple level and for a runner level
// (which the solver steers instead of throwing).
TEST(LevelCheck, ReportGivesTheSolversFigureForEitherKindOfLevel) {
  engine::Log::SetStderr(false);
  testing::internal::CaptureStdout();
  // The 24 directions must match the options given to the solver below, or the two figures would
  // come from different searches.
  int status = app::RunCheck({"--assets", GP_SOURCE_DIR "/assets", "--report", "--directions", "24", "level2", "level14"});
  std::istringstream out(testing::internal::GetCapturedStdout());
  EXPECT_EQ(status, 0);
  struct Row {
    int throws;
    double difficulty;
  };
  std::map<int, Row> figures;
  for (std::string line; std::getline(out, line);) {
    int level = 0, throws = 0;
    char scene[256];
    double difficulty = -1;
    // Only rows with a number, a word, a number and a decimal are kept, which drops headings and
    // totals. The percent sign does not add to sscanf's count, and 255 leaves room for the
    // terminator.
    if (std::sscanf(line.c_str(), "%d %255s %d %lf %%", &level, scene, &throws, &difficulty) == 4)
      figures[level] = {throws, difficulty};
  }
  // Without this, an unparsed report would leave the map empty and the loop below would check
  // nothing.
  ASSERT_EQ(figures.size(), 2u);
  for (auto [level, row] : figures) {
    const double figure = row.difficulty;
    app::SolveOptions o;
    // The solver is given the throw count from the report, raised to 1 if the row shows 0.
    o.throws = std::max(1, row.throws);
    o.directions = 24;
    o.difficultyOnly = true;
    app::SolveResult s = app::LevelSolver(GP_SOURCE_DIR "/assets").Solve(level, o);
    EXPECT_EQ(s.runner, level == 14);
    char expected[32];
    // The report prints one decimal, so the solver's fraction gets the same rounding before the
    // comparison: 0.3748 becomes 37.48, then "37.5". Both sides are then read from equal text and
    // can be compared exactly.
    std::snprintf(expected, sizeof expected, "%.1f", 100 * s.difficulty);
    EXPECT_DOUBLE_EQ(figure, std::stod(expected)) << "level " << level;
  }
}

}  // namespace
