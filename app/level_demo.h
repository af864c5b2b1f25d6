#pragma once
// Plays one level headless with the winning drags recorded in its scene file.
//
// A level scene may carry, at its top level (the scene loader ignores it):
//   "demo": {"screen": [540, 960], "seed": 1, "steps": [ ...scenario steps... ]}
// The demo is a scenario: stored level numbers set to the level, the game started from the
// startup scene as usual, the recorded steps run once the level's scene has loaded, then the
// run waits for the win panel. The win has to come from the game itself: nothing here moves
// the player or calls the level manager.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

struct LevelDemoResult {
  int level = 0;
  bool won = false;
  double finishTime = -1;  // game seconds from the level's load to passing the finish line
  double panelTime = -1;   // ... to the win panel
  std::string error;       // why it was not won
};

class LevelDemo {
 public:
  static constexpr double kWinTimeout = 30;

  explicit LevelDemo(std::filesystem::path assetsRoot = {});

  // Reads level `level`'s recorded drags and builds its scenario; false with `err`.
  bool Load(int level, std::string& err);
  LevelDemoResult Play() const;

  const nlohmann::json& scenario() const { return scenario_; }
  // Levels in the build list (scenes after the startup and bootstrap scenes); -1 on error.
  int LevelCount(std::string& err) const;

 private:
  bool ReadBuildList(nlohmann::json& scenes, std::string& err) const;

  std::filesystem::path root_;
  int level_ = 0;
  nlohmann::json scenario_;
};

}  // namespace app
