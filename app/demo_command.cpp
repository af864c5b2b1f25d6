// `grapple demo`: plays the levels headless with the drags recorded in their scenes
// and prints, per level, whether it was won and how long it took in game time.
#include <cstdio>
#include <cstdlib>

#include "app/commands.h"
#include "app/level_demo.h"
#include "app/process_clock.h"
#include "app/tools/scene_arg.h"
#include "engine/runtime/log.h"

namespace app {

namespace {

void PrintDemoHelp() {
  std::puts(
      "usage: grapple demo [--levels N] [--assets DIR] [--timing]\n"
      "\n"
      "Plays levels 1 to N (default: every level of the build) headless with the winning drags recorded in each level's\n"
      "scene and prints, per level, whether it was won and the game time it took. Exit status:\n"
      "0 every level won, 1 a level was not won, 2 bad arguments or unusable level data.\n"
      "--timing prints on stderr how long after the process started the first level's first\n"
      "frame ended and the demo ended (the start estimated from the CPU time used before main).");
}

}  // namespace

int RunDemo(const std::vector<std::string>& args) {
  int levels = 0;  // every level of the build
  std::string assets;
  bool timing = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      PrintDemoHelp();
      return 0;
    }
    if (a == "--timing") {
      timing = true;
      continue;
    }
    if ((a == "--levels" || a == "--assets") && i + 1 == args.size()) {
      std::fprintf(stderr, "grapple demo: %s needs a value\n", a.c_str());
      return 2;
    }
    if (a == "--levels") {
      if (!ParseCount(args[++i], 1, 1000, levels)) {
        std::fprintf(stderr, "grapple demo: --levels takes a number from 1 to 1000\n");
        return 2;
      }
    } else if (a == "--assets") {
      assets = args[++i];
    } else {
      std::fprintf(stderr, "grapple demo: unknown argument '%s' (try grapple demo --help)\n", a.c_str());
      return 2;
    }
  }
  engine::Log::SetStderr(false);
  LevelDemo demo(assets);
  std::string err;
  int available = demo.LevelCount(err);
  if (available < 0) {
    std::fprintf(stderr, "grapple demo: %s\n", err.c_str());
    return 2;
  }
  if (levels == 0) levels = available;
  if (levels > available) {
    std::fprintf(stderr, "grapple demo: the build has %d levels\n", available);
    return 2;
  }
  double firstFrame = -1;
  if (timing) demo.OnFirstFrame([&firstFrame] { firstFrame = ProcessClock::SinceStartMs(); });
  int won = 0;
  for (int level = 1; level <= levels; ++level) {
    // The scene is built on its own only when the level is not won: a good level's first frame
    // does not wait for a second build of it.
    if (!demo.Load(level, err, LevelDemo::Line::Win, false)) {
      std::fprintf(stderr, "grapple demo: %s\n", err.c_str());
      return 2;
    }
    LevelDemoResult r = demo.Play();
    demo.OnFirstFrame({});
    if (!r.won && !demo.CheckScene(level, err)) {
      std::fprintf(stderr, "grapple demo: %s\n", err.c_str());
      return 2;
    }
    if (r.won) {
      ++won;
      std::printf("level %d: won, finish line passed after %.2f s, win panel after %.2f s of game time\n", level,
                  r.finishTime, r.panelTime);
    } else {
      std::printf("level %d: not won (%s)\n", level, r.error.c_str());
    }
  }
  std::printf("%d of %d levels won\n", won, levels);
  if (timing) {
    std::fflush(stdout);
    std::fprintf(stderr, "grapple demo: timing: %s\n", ProcessClock::TimingLine(firstFrame).c_str());
  }
  return won == levels ? 0 : 1;
}

}  // namespace app
