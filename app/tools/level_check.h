#pragma once
// What a playable level needs, checked headless: the scene loads (the loader's own errors),
// it has one player rig and a finish it can reach (a grapple rig and an object tagged
// "Finish"; or a runner and a FinishTrigger waiting for the runner's tag), a main camera with
// its blur source, every
// tag it uses is in the project settings (layers are refused by the loader already, names in
// settings too), its "demo" drags win through the real game and, when it records a "lose"
// line, that line ends on the lose panel.
#include <string>
#include <vector>

#include "app/level_demo.h"

namespace app {

struct LevelCheckResult {
  int level = 0;
  std::string scene;                  // file, relative to the assets folder
  std::vector<std::string> problems;  // empty: the level is playable
  int throws = 0;                     // drags in the winning recording
  double finishTime = -1;             // game seconds from the load to the finish line
  bool hasLose = false;               // a losing line is recorded
  bool runner = false;                // played by a runner rather than the grapple
  bool ok() const { return problems.empty(); }
};

class LevelCheck {
 public:
  explicit LevelCheck(std::filesystem::path assetsRoot = {}) : demo_(std::move(assetsRoot)) {}

  LevelCheckResult Run(int level) const;
  // Every problem of the loaded scene's structure, without playing it; `runner` (if given)
  // tells whether the level is played by a runner.
  std::vector<std::string> CheckStructure(int level, bool* runner = nullptr) const;
  const LevelDemo& demo() const { return demo_; }

 private:
  LevelDemo demo_;
};

// Counts the gestures of a recording's steps: drags, and presses begun with a "down" (a
// runner's steering).
int CountDrags(const nlohmann::json& recording);

}  // namespace app
