// `grapple render SCENE -o FILE.png|svg|pdf` and `grapple render --all -o FILE`.
#include <cstdio>

#include "app/commands.h"
#include "app/desktop_program.h"
#include "app/level_demo.h"
#include "app/tools/level_picture.h"
#include "app/tools/scene_arg.h"
#include "engine/runtime/log.h"

namespace app {

namespace {

// Turns command-line arguments into a list of level numbers, gathers a picture for each, and
// passes them together to the drawer, which writes one output file. Arguments are checked in full
// before a level is looked up, and the levels are resolved before control may pass to the desktop
// program. Drawing is reached through a function pointer, so this code also runs where no drawer
// is linked in.
const char* kRenderHelp =
    "usage: grapple render SCENE -o FILE.png|FILE.svg|FILE.pdf [--assets DIR]\n"
    "       grapple render --all -o FILE.png|FILE.svg|FILE.pdf [--assets DIR]\n"
    "\n"
    "Draws a side view of the whole level, headless (no window or GL): colliders coloured by\n"
    "layer (grapple surfaces slate, bounce walls orange, enemies red, gates purple, pickups\n"
    "gold, bullets dark, triggers dashed), symbols for the player, enemies, bombs, keys, locks,\n"
    "gates, fragments, pickups and chasers, the finish line (chequered), and the predicted path\n"
    "of each recorded drag with its bounce points (rings) and hook point (a filled dot; a cross\n"
    "when the throw sticks nowhere). --all draws every level of the build list on one contact\n"
    "sheet. The format follows the file's extension.\n";

// The match is case-sensitive, and the length test refuses a bare extension: "a.png" passes, while
// ".png" and "a.PNG" do not.
bool KnownFormat(const std::string& f) {
  for (const char* ext : {".png", ".svg", ".pdf"})
    if (f.size() > 4 && f.compare(f.size() - 4, 4, ext) == 0) return true;
  return false;
}

// Each level's picture; false, having said which level and why, at the first that cannot be built.
bool GatherPictures(const LevelDemo& levels, const std::vector<int>& which, std::vector<LevelPicture>& pictures) {
  std::string err;
  for (int l : which) {
    LevelPicture p;
    if (!GatherLevelPicture(levels.assetsRoot(), l, p, err)) {
      std::fprintf(stderr, "grapple render: level %d: %s\n", l, err.c_str());
      return false;
    }
    pictures.push_back(std::move(p));
  }
  return true;
}

}  // namespace

// Returns 0 for success or help, 2 for bad arguments or a level that cannot be resolved or
// gathered, and 1 when the drawer is absent or fails. Arguments are read left to right, so an
// error before --help wins over it.
int RunRender(const std::vector<std::string>& args) {
  std::string assets, scene, out;
  bool all = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      std::fputs(kRenderHelp, stdout);
      return 0;
    } else if (a == "--all") {
      all = true;
    } else if (a == "-o" || a == "--output" || a == "--assets") {
      // The value is taken as it stands, even with a leading dash: "-o --all" names the output
      // "--all" and does not select every level.
      if (i + 1 == args.size()) {
        std::fprintf(stderr, "grapple render: %s needs a value\n", a.c_str());
        return 2;
      }
      (a == "--assets" ? assets : out) = args[++i];
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "grapple render: unknown option '%s' (try grapple render --help)\n", a.c_str());
      return 2;
    } else if (!scene.empty()) {
      std::fprintf(stderr, "grapple render: one scene at a time (or --all)\n");
      return 2;
    } else {
      scene = a;
    }
  }
  // Exactly one of SCENE and --all must be given: with neither the comparison is true != false,
  // with both false != true, and either is refused.
  if (out.empty() || !KnownFormat(out) || (scene.empty() != all)) {
    std::fprintf(stderr, "grapple render: give a SCENE or --all, and -o FILE.png, .svg or .pdf (try --help)\n");
    return 2;
  }
  engine::Log::SetStderr(false);
  LevelDemo levels(assets);
  std::string err;
  std::vector<int> which;
  if (all) {
    int n = levels.LevelCount(err);
    if (n < 0) {
      std::fprintf(stderr, "grapple render: %s\n", err.c_str());
      return 2;
    }
    // Level numbers start at 1, so the count itself is included.
    for (int l = 1; l <= n; ++l) which.push_back(l);
  } else {
    int l = LevelOfScene(levels, scene, err);
    if (l < 0) {
      std::fprintf(stderr, "grapple render: %s\n", err.c_str());
      return 2;
    }
    which.push_back(l);
  }
  // The desktop program builds every picture itself: hand over before building any here. It
  // comes back only when there is no desktop program, and then a bad scene is reported before
  // the missing drawer.
  if (!LevelDrawer()) RunInDesktopProgram("render", args, err);
  std::vector<LevelPicture> pictures;
  if (!GatherPictures(levels, which, pictures)) return 2;
  // GatherPictures keeps its own error string, so err still holds what the attempt to start the
  // desktop program left there.
  if (!LevelDrawer()) {
    std::fprintf(stderr, "grapple render: no level drawer: %s\n", err.c_str());
    return 1;
  }
  if (!LevelDrawer()(pictures, out, err)) {
    std::fprintf(stderr, "grapple render: %s\n", err.c_str());
    return 1;
  }
  std::printf("wrote %s (%zu level%s)\n", out.c_str(), pictures.size(), pictures.size() == 1 ? "" : "s");
  return 0;
}

}  // namespace app
