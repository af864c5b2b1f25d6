#pragma once
// Plays one level headless with the drags recorded in its scene file.
//
// A level scene may carry, at its top level (the scene loader ignores them):
//   "demo": {"screen": [540, 960], "seed": 1, "steps": [ ...scenario steps... ]}  drags that win
//   "lose": { same format }   for levels that can be lost, a line that ends on the lose panel
//   "notes": "the level's idea"
// A recording is a scenario: stored level numbers set to the level, the game started from the
// startup scene as usual, the recorded steps run once the level's scene has loaded, then the
// run waits for the win panel (or, for a losing line, the lose panel). The outcome has to
// come from the game itself: nothing here moves the player or calls the level manager.
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

class ScenarioContext;

struct LevelDemoResult {
  int level = 0;
  bool ok = false;         // every step ran and the expected panel appeared
  bool completed = false;  // every step ran
  bool won = false;        // the run completed and the win panel appeared
  bool finished = false;   // the finish line was passed
  double finishTime = -1;  // game seconds from the level's load to passing the finish line
  double panelTime = -1;   // ... to the win panel
  bool lost = false;       // the lose panel appeared (a losing line's goal)
  double loseTime = -1;    // game seconds from the level's load to the lose panel
  std::string error;       // why the expected panel did not appear
};

class LevelDemo {
 public:
  static constexpr double kWinTimeout = 30;

  enum class Line { Win, Lose };
  // Sees every trace event of a run while the game still runs (the last one is the summary).
  using Sink = std::function<void(const nlohmann::json&)>;

  explicit LevelDemo(std::filesystem::path assetsRoot = {});

  // Reads level `level`'s recorded drags ("demo", or "lose" for the losing line) and builds
  // its scenario; false with `err`. Unless `checkScene` is false, also builds the level's scene
  // once (CheckScene) so a level the loader refuses is reported with the loader's own error.
  bool Load(int level, std::string& err, Line line = Line::Win, bool checkScene = true);
  // Builds level `level`'s scene in an engine of its own; false with the loader's error. A
  // caller that plays first and checks only a level that was not won starts sooner.
  bool CheckScene(int level, std::string& err) const;
  // Builds the scenario from `recording` (the "demo" format) instead of the scene's own.
  // Without `waitForPanel` the run ends with the recording's last step. `quickStart` skips the
  // startup scene and its login (host-less, from the bootstrap scene): the level plays the
  // same, sooner; what is stored is always played from the startup scene.
  bool LoadRecording(int level, const nlohmann::json& recording, std::string& err, Line line = Line::Win,
                     bool waitForPanel = true, bool quickStart = false);
  // Whether level `level`'s scene records a losing line.
  bool HasLosingLine(int level) const;
  // Plays the loaded line; `watch` also sees every trace event, while the game still runs;
  // `afterSteps` runs with the game still going once the recording's steps have run.
  LevelDemoResult Play(const Sink& watch = {}, const std::function<void(ScenarioContext&)>& afterSteps = {}) const;

  // Called at the end of the first frame of every later Play() (start-up timings).
  void OnFirstFrame(std::function<void()> hook) { firstFrame_ = std::move(hook); }

  const nlohmann::json& scenario() const { return scenario_; }
  // Levels in the build list (scenes after the startup and bootstrap scenes); -1 on error.
  int LevelCount(std::string& err) const;
  // The scene file of level `level` relative to the assets folder; empty with `err`.
  std::string ScenePath(int level, std::string& err) const;
  // The parsed scene file of level `level`; false with `err`.
  bool ReadScene(int level, nlohmann::json& scene, std::string& err) const;
  const std::filesystem::path& assetsRoot() const { return root_; }

 private:
  bool ReadBuildList(nlohmann::json& scenes, std::string& err) const;

  std::filesystem::path root_;
  int level_ = 0;
  Line line_ = Line::Win;
  nlohmann::json scenario_;
  std::function<void()> firstFrame_;
};

}  // namespace app
