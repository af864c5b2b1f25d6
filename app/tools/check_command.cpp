// `grapple check [SCENE...]` and `grapple check --report`.
#include <cstdio>
#include <cstdlib>

#include "app/commands.h"
#include "app/tools/level_check.h"
#include "app/tools/level_solver.h"
#include "app/tools/scene_arg.h"
#include "engine/runtime/log.h"

namespace app {

namespace {

// RunCheck prints this on --help. The default of 90 directions, the exit statuses and the option
// names are repeated here by hand, so a change to the parsing below needs the same change in this
// text.
const char* kCheckHelp =
    "usage: grapple check [--assets DIR] [SCENE...]\n"
    "       grapple check --report [--directions N] [--assets DIR] [SCENE...]\n"
    "\n"
    "Checks each level (every level of the build list by default) for what a playable level\n"
    "needs: the scene loads, it has one player rig and its finish (a grapple rig and an object\n"
    "tagged \"Finish\", or a runner and a FinishTrigger for the runner's tag), one main camera\n"
    "with a BlurSource, only tags from project.json, its \"demo\" drags win headless through the\n"
    "real game and its \"lose\" line (if it records one) ends on the lose panel. Prints one line\n"
    "per level and a summary. Exit status: 0 every level playable, 1 a level is not, 2 bad\n"
    "arguments.\n"
    "\n"
    "--report prints a table instead: throws in the recorded solution, the solver's difficulty\n"
    "figure (the share of sampled first throws that win within that many throws, on every core;\n"
    "for a runner level the share of places its touch can steer to and win) and the game time\n"
    "from the level's start to the finish line. The\n"
    "figure samples N drag directions a throw (--directions N, default 90, four degrees apart;\n"
    "grapple solve samples 360), which keeps the table quick for levels of three throws; a narrow\n"
    "window can read lower or higher than solve's figure.\n"
    "\n"
    "SCENE is a scene file (assets/scenes/level2.json, scenes/level2.json) or its name (level2).\n";

}  // namespace

// Works in three passes: parse the arguments, turn scene names into level numbers, then check the
// levels one by one. The first two passes return 2 at the first error, so a mistake in the
// arguments is reported before any level is played. After that the status is 0 or 1, from how many
// levels passed.
int RunCheck(const std::vector<std::string>& args) {
  std::string assets;
  bool report = false;
  int directions = 90;
  std::vector<std::string> scenes;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Acts as soon as it is reached, so a bad option to its left still ends with status 2.
    if (a == "--help" || a == "-h") {
      std::fputs(kCheckHelp, stdout);
      return 0;
    } else if (a == "--report") {
      report = true;
    } else if (a == "--directions") {
      // The size test comes first and keeps args[i + 1] in range when the option is the last word.
      if (i + 1 == args.size() || !ParseCount(args[i + 1], 4, 3600, directions)) {
        std::fprintf(stderr, "grapple check: --directions needs a whole number from 4 to 3600\n");
        return 2;
      }
      // Steps over the number just read; otherwise the next turn of the loop would take it for a
      // scene name.
      ++i;
    } else if (a == "--assets") {
      if (i + 1 == args.size()) {
        std::fprintf(stderr, "grapple check: --assets needs a folder\n");
        return 2;
      }
      assets = args[++i];
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "grapple check: unknown option '%s' (try grapple check --help)\n", a.c_str());
      return 2;
    } else {
      scenes.push_back(a);
    }
  }
  // Comes after the parsing. The command's own messages use fprintf, not the log, so they still
  // reach stderr.
  engine::Log::SetStderr(false);
  LevelCheck check(assets);
  std::string err;
  std::vector<int> levels;
  if (scenes.empty()) {
    int count = check.demo().LevelCount(err);
    if (count < 0) {
      std::fprintf(stderr, "grapple check: %s\n", err.c_str());
      return 2;
    }
    // Levels count from 1, so a build list with three levels gives 1, 2, 3.
    for (int l = 1; l <= count; ++l) levels.push_back(l);
  }
  for (auto& s : scenes) {
    // A scene named twice is added twice, and is then checked and counted twice in the summary.
    int l = LevelOfScene(check.demo(), s, err);
    if (l < 0) {
      std::fprintf(stderr, "grapple check: %s\n", err.c_str());
      return 2;
    }
    levels.push_back(l);
  }
  // The column widths repeat those of the row format below; change both together or the table no
  // longer lines up.
  if (report) std::printf("%-6s %-28s %7s %11s %10s\n", "level", "scene", "throws", "difficulty", "finish s");
  int good = 0;
  for (int l : levels) {
    LevelCheckResult r = check.Run(l);
    if (r.ok()) ++good;
    if (report) {
      std::string difficulty = "-";
      // On a runner level the solver steers its one touch instead of throwing; the check has
      // just told which kind the level is.
      if (r.ok()) {
        SolveOptions o;
        // A recording can win without any drag, which leaves throws at 0; the solver is still
        // asked for one.
        o.throws = std::max(1, r.throws);
        o.directions = directions;
        o.difficultyOnly = true;
        o.runner = r.runner;
        SolveResult s = LevelSolver(check.demo().assetsRoot()).Solve(l, o);
        char b[32];
        // The solver gives a share from 0 to 1: 0.125 prints as "12.5 %".
        std::snprintf(b, sizeof b, "%.1f %%", 100 * s.difficulty);
        difficulty = b;
      }
      char finish[32] = "-";
      // finishTime starts at -1 and stays there when the recording was not played, which shows as
      // "-". A level can fail and still have a time, for instance when its losing line wins.
      if (r.finishTime >= 0) std::snprintf(finish, sizeof finish, "%.2f", r.finishTime);
      // A failed level keeps its row, so the table has one for each level asked for, but its
      // problems are printed only without --report.
      std::printf("%-6d %-28s %7d %11s %10s%s\n", l, r.scene.c_str(), r.throws, difficulty.c_str(), finish,
                  r.ok() ? "" : "  (not playable)");
      continue;
    }
    if (r.ok()) {
      const char* gesture = r.runner ? (r.throws == 1 ? "touch" : "touches") : (r.throws == 1 ? "throw" : "throws");
      std::printf("level %d %s: ok, won in %d %s, finish after %.2f s%s\n", l, r.scene.c_str(), r.throws, gesture,
                  r.finishTime, r.hasLose ? ", losing line loses" : "");
    } else {
      std::printf("level %d %s: FAILED\n", l, r.scene.c_str());
      for (auto& p : r.problems) std::printf("  %s\n", p.c_str());
    }
  }
  std::printf("%d of %zu levels playable\n", good, levels.size());
  return good == static_cast<int>(levels.size()) ? 0 : 1;
}

}  // namespace app
