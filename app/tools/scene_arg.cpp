/*
 * Turns command-line words into checked values: a scene argument into the number of the build-list
 * level it matches, a count into an int within bounds.
 */
#include "app/tools/scene_arg.h"

#include <cstdlib>
#include <filesystem>

namespace app {

namespace fs = std::filesystem;

int LevelOfScene(const LevelDemo& levels, const std::string& arg, std::string& err) {
  int count = levels.LevelCount(err);
  if (count < 0) return -1;
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(levels.assetsRoot(), ec);
  const fs::path given = fs::weakly_canonical(fs::path(arg), ec);
  for (int level = 1; level <= count; ++level) {
    std::string path = levels.ScenePath(level, err);
    if (path.empty()) continue;
    fs::path file = fs::weakly_canonical(root / path, ec);
    // With scenes/level2.json listed, that text matches as is, "level2" by stem, and other
    // spellings by canonical path.
    if (arg == path || fs::path(path).stem() == arg || file == given) return level;
  }
  err = "'" + arg + "' is not a level of the build list (" + (root / "build.json").string() +
        "): add the scene there, after the startup and bootstrap scenes";
  return -1;
}

bool ParseCount(const std::string& v, int lo, int hi, int& out) {
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  // `*end` refuses trailing text such as "3x"; strtol saturates rather than wraps.
  if (v.empty() || *end || n < lo || n > hi) return false;
  out = static_cast<int>(n);
  return true;
}

}  // namespace app
