#pragma once
// What a side view of a level shows, gathered headless: every enabled collider's outline in
// the play plane with its layer, a symbol for each object whose components make it something
// a player must recognise (by component type name, so types added later are drawn once they
// register), the finish line, the player, and the predicted path of each recorded drag with
// its bounce points, taken from the grapple's own aim at the moment of each throw.
// The picture is plain data; drawing it (cairo) lives in the `grapple-desktop` program, which `grapple render` runs.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/runtime/math.h"

namespace app {

struct PictureShape {
  enum Kind { Box, Circle, Capsule } kind = Box;
  engine::Vec2 corners[4];  // box, in order around it
  engine::Vec2 a, b;        // circle: a is the centre; capsule: the core segment's ends
  float radius = 0;
  int layer = 0;
  std::string layerName;
  bool trigger = false;
};

struct PictureSymbol {
  std::string kind;  // "player", "enemy", "bomb", "key", "lock", "gate", "fragments", "pickup", "chaser"
  engine::Vec2 at;
  float size = 1;    // world units across
  std::string object;
};

struct PicturePath {
  std::vector<engine::Vec2> points;   // launch point, bounces, end
  std::vector<engine::Vec2> bounces;  // the reflection points
  bool hooked = false;                // the end sticks in a surface
};

struct LevelPicture {
  int level = 0;
  std::string scene, title, notes;
  std::vector<PictureShape> shapes;
  std::vector<PictureSymbol> symbols;
  std::vector<PicturePath> paths;
  bool hasFinish = false;
  float finishX = 0;
};

// Gathers level `level`'s picture; false with `err` when the scene does not load. A recording
// that does not play leaves the paths it reached.
bool GatherLevelPicture(const std::filesystem::path& assetsRoot, int level, LevelPicture& out, std::string& err);

// The component type names drawn as symbols, and what as.
const char* SymbolOfType(const std::string& typeName);

// Draws `pictures` to `file` (.png, .svg or .pdf): one panel, or a contact sheet of several.
using DrawLevelsFn = bool (*)(const std::vector<LevelPicture>& pictures, const std::string& file, std::string& err);
// Set by the drawer where it is linked in.
DrawLevelsFn& LevelDrawer();

}  // namespace app
