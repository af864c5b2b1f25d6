// `grapple solve SCENE [--throws K] [--write]`.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/commands.h"
#include "app/tools/fork_pool.h"
#include "app/tools/level_solver.h"
#include "app/tools/runner_solver.h"
#include "app/tools/scene_arg.h"
#include "app/tools/scene_writer.h"
#include "engine/runtime/log.h"

namespace app {

namespace {

const char* kSolveHelp =
    "usage: grapple solve SCENE [--throws K] [--directions N] [--jobs N] [--write] [--assets DIR]\n"
    "\n"
    "Searches drag sequences that win the level, headless through the real game, on every core:\n"
    "up to K throws (default 2), each drag in one of N evenly spaced directions (default 360,\n"
    "one degree apart, fine enough for bank shots). Positions reached twice are searched once;\n"
    "on the last throw a position is played only until it is known to win.\n"
    "The answer is deterministic: the fewest throws, then the first in sampling order. Prints\n"
    "that sequence and the difficulty figure: the share of sampled first throws that lead to a\n"
    "win within K throws (lower is harder). A progress bar goes to stderr on a terminal, plain\n"
    "lines otherwise.\n"
    "\n"
    "A runner level has nothing to throw: the search holds its one touch and steers to one of\n"
    "9 places across the screen, then (K 2 or more) to another at a later half second.\n"
    "\n"
    "--write    store the sequence as the scene's recorded drags (its \"demo\" key)\n"
    "--jobs N   worker processes (default: one per core)\n"
    "Exit status: 0 a win was found, 1 none within K throws, 2 bad arguments or level data.\n";

void DrawBar(const SolveProgress& p) {
  const int width = 30;
  // Multiplying first keeps the integer division useful: 12 of 40 games gives 12 * 30 / 40 = 9
  // marks. A total of zero draws an empty bar.
  int filled = p.total ? p.done * width / p.total : 0;
  // The carriage return redraws over the previous bar. `%.*s` takes the first `filled` marks and
  // `%*s` pads the rest with blanks, so the counts stay in the same column.
  std::fprintf(stderr, "\rthrow %d/%d [%.*s%*s] %d/%d games", p.depth, p.depths, filled,
               "##############################", width - filled, "", p.done, p.total);
  // A finished bar ends its line, so the next depth's bar does not overwrite it.
  if (p.done == p.total) std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

// Parses the arguments, resolves the scene to a level, runs the search, prints the figures and the
// answer, and stores it if asked. Bad arguments return 2 before any game is played.
int RunSolve(const std::vector<std::string>& args) {
  std::string assets, scene;
  SolveOptions o;
  bool write = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Reads the number after the current option and moves `i` onto it, so the loop's own increment
    // then steps past it. On failure it has already printed the message, and the caller just
    // returns 2.
    auto value = [&](int lo, int hi, int& out) {
      if (i + 1 == args.size() || !ParseCount(args[i + 1], lo, hi, out)) {
        std::fprintf(stderr, "grapple solve: %s needs a whole number from %d to %d\n", a.c_str(), lo, hi);
        return false;
      }
      ++i;
      return true;
    };
    if (a == "--help" || a == "-h") {
      std::fputs(kSolveHelp, stdout);
      return 0;
    } else if (a == "--throws") {
      if (!value(1, 6, o.throws)) return 2;
    } else if (a == "--directions") {
      if (!value(4, 3600, o.directions)) return 2;
    } else if (a == "--jobs") {
      if (!value(1, 1024, o.workers)) return 2;
    } else if (a == "--write") {
      write = true;
    } else if (a == "--assets") {
      if (i + 1 == args.size()) {
        std::fprintf(stderr, "grapple solve: --assets needs a folder\n");
        return 2;
      }
      assets = args[++i];
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "grapple solve: unknown option '%s' (try grapple solve --help)\n", a.c_str());
      return 2;
    } else if (!scene.empty()) {
      std::fprintf(stderr, "grapple solve: one scene at a time\n");
      return 2;
    } else {
      scene = a;
    }
  }
  if (scene.empty()) {
    std::fprintf(stderr, "grapple solve: no scene given (try grapple solve --help)\n");
    return 2;
  }
  // Keeps the engine's log lines out of the progress output, which shares stderr.
  engine::Log::SetStderr(false);
  LevelSolver solver(assets);
  LevelDemo levels(assets);
  std::string err;
  int level = LevelOfScene(levels, scene, err);
  if (level < 0) {
    std::fprintf(stderr, "grapple solve: %s\n", err.c_str());
    return 2;
  }
  // Redrawing with carriage returns suits only a terminal; redirected output gets one plain line
  // when a depth is complete.
  const bool tty = isatty(STDERR_FILENO);
  auto started = std::chrono::steady_clock::now();
  SolveResult r = solver.Solve(level, o, [&](const SolveProgress& p) {
    if (tty) DrawBar(p);
    else if (p.done == p.total && p.total > 0)
      std::fprintf(stderr, "throw %d/%d: %d games played\n", p.depth, p.depths, p.total);
  });
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::string path = levels.ScenePath(level, err);
  for (auto& line : r.log) std::printf("%s\n", line.c_str());
  // The pool is built here only to ask how many workers `o.workers` comes to.
  std::printf("%d games in %.2f s on %d worker%s\n", r.runs, seconds, ForkPool(o.workers).workers(),
              ForkPool(o.workers).workers() == 1 ? "" : "s");
  if (r.runner) {
    // The limit actually searched, not the one asked for: --throws 5 is clamped to 2 places.
    const int places = RunnerSolver::PlacesSearched(o.throws);
    // `difficulty` is a fraction, so 3 winning first places of 9 print as 33.3 %. For throws, the
    // same share is taken over `o.directions`.
    std::printf("difficulty: %.1f %% of %d first places win steering to up to %d place%s\n", 100 * r.difficulty,
                RunnerSolver::kPlaces, places, places == 1 ? "" : "s");
  } else {
    std::printf("difficulty: %.1f %% of %d first throws win within %d throw%s\n", 100 * r.difficulty, o.directions,
                o.throws, o.throws == 1 ? "" : "s");
  }
  // The figures above are printed even without a win. Returning here also means --write leaves the
  // scene untouched unless there is a winning recording.
  if (!r.solved) {
    std::printf("level %d %s: %s\n", level, path.c_str(), r.error.c_str());
    return 1;
  }
  if (r.runner) {
    std::printf("level %d %s: won in 1 touch\n", level, path.c_str());
    // Only the moves carry a steering choice, and only their x, the first element of "to", is
    // shown.
    for (auto& s : r.recording["steps"])
      if (s["do"] == "move") std::printf("  steer to x %s\n", s["to"][0].dump().c_str());
  } else {
    std::printf("level %d %s: won in %d throw%s\n", level, path.c_str(), r.throws, r.throws == 1 ? "" : "s");
    for (auto& s : r.recording["steps"])
      if (s["do"] == "drag") std::printf("  drag %s -> %s\n", s["from"].dump().c_str(), s["to"].dump().c_str());
  }
  if (write) {
    // Replaces any earlier "demo". The answer is already on stdout by now, so a failed write
    // returns 2 without losing it.
    if (!WriteSceneKey(levels.assetsRoot() / path, "demo", r.recording, err)) {
      std::fprintf(stderr, "grapple solve: %s\n", err.c_str());
      return 2;
    }
    std::printf("written to %s as its \"demo\"\n", (levels.assetsRoot() / path).string().c_str());
  }
  return 0;
}

}  // namespace app
