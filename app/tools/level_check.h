#pragma once
// What a playable level needs, checked headless: the scene loads (the loader's own errors),
// it has a player rig, an object tagged "Finish", a main camera with its blur source, every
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
  bool ok() const { return problems.empty(); }
};

class LevelCheck {
 public:
  explicit LevelCheck(std::filesystem::path assetsRoot = {}) : demo_(std::move(assetsRoot)) {}

  LevelCheckResult Run(int level) const;
  // Every problem of the loaded scene's structure, without playing it.
  std::vector<std::string> CheckStructure(int level) const;
  const LevelDemo& demo() const { return demo_; }

 private:
  LevelDemo demo_;
};

// Counts the drags of a recording's steps.
int CountDrags(const nlohmann::json& recording);

}  // namespace app
