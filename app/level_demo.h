#pragma once
// Plays one level headless with the winning drags recorded in its scene file.
//
// A level scene may carry, at its top level (the scene loader ignores it):
//   "demo": {"screen": [540, 960], "seed": 1, "steps": [ ...scenario steps... ]}
// and, for levels that can be lost, a recorded losing line in the same format under "lose";
// played, it must end on the lose panel instead.
// The demo is a scenario: stored level numbers set to the level, the game started from the
// startup scene as usual, the recorded steps run once the level's scene has loaded, then the
// run waits for the win panel. The win has to come from the game itself: nothing here moves
// the player or calls the level manager.
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

struct LevelDemoResult {
  int level = 0;
  bool won = false;
  double finishTime = -1;  // game seconds from the level's load to passing the finish line
  double panelTime = -1;   // ... to the win panel
  bool lost = false;        // the lose panel appeared (a losing line's goal)
  double loseTime = -1;     // game seconds from the level's load to the lose panel
  std::string error;       // why it was not won
};

class LevelDemo {
 public:
  static constexpr double kWinTimeout = 30;

  enum class Line { Win, Lose };
  using Sink = std::function<void(const nlohmann::json&)>;

  explicit LevelDemo(std::filesystem::path assetsRoot = {});

  // Reads level `level`'s recorded drags ("demo", or "lose" for the losing line) and builds
  // its scenario; false with `err`.
  bool Load(int level, std::string& err, Line line = Line::Win);
  // Whether level `level`'s scene records a losing line.
  bool HasLosingLine(int level) const;
  // Plays the loaded line; `watch` also sees every trace event, while the game still runs.
  LevelDemoResult Play(const Sink& watch = {}) const;

  const nlohmann::json& scenario() const { return scenario_; }
  // Levels in the build list (scenes after the startup and bootstrap scenes); -1 on error.
  int LevelCount(std::string& err) const;

 private:
  bool ReadBuildList(nlohmann::json& scenes, std::string& err) const;
  bool ReadLevel(int level, nlohmann::json& scene, std::string& path, std::string& err) const;

  std::filesystem::path root_;
  int level_ = 0;
  Line line_ = Line::Win;
  nlohmann::json scenario_;
};

}  // namespace app
