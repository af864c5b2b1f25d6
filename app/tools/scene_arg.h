#pragma once
// The level a SCENE argument names: a scene file (as a path from here or from the assets
// folder, e.g. assets/scenes/level2.json or scenes/level2.json) or a scene's file name without
// its folder and extension ("level2"). Only scenes in the build list are levels.
#include <string>

#include "app/level_demo.h"

namespace app {

// The level number, or -1 with `err`.
int LevelOfScene(const LevelDemo& levels, const std::string& arg, std::string& err);

// A count given on the command line: a whole number from `lo` to `hi`, else false.
bool ParseCount(const std::string& v, int lo, int hi, int& out);

}  // namespace app
