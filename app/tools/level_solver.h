#pragma once
// Searches drag sequences that win a level, headless, through the real game.
//
// Guarantees: deterministic (the same level and options give the same answer on any number of
// cores); the answer has the fewest throws found, after the first earlier throws in sampling
// order, and is stored in the "demo" format, so replaying it wins exactly as found. Its last
// drag is the middle of the widest run of winning directions, so a small change in the
// arithmetic (another compiler or build) does not turn it into a miss.
// How: breadth first by throws. Every node is a sequence of drags; each child adds one drag in
// one of `directions` evenly spaced directions, followed by a "settle" step. A worker process
// replays a node once (from the bootstrap scene, skipping the login) and forks a copy of the
// game for each direction it tries next. After a throw the game's state (the player's place on a
// 0.5 grid, which objects are active, which enemies are down and where the others stand) is a key: a child whose key
// was seen before is not searched again, so throws that land the player alike are explored once.
// The difficulty figure is the share of sampled first throws that lead to a win within the
// throw limit (states merged from different first throws credit all of them).
// The last throw only has to tell, per position, whether it wins at all (and, for the answer,
// every direction of the first position that wins): there a run of directions stops at its
// first win and positions already known to win, or whose first throws all count as winning,
// are not played further. What they would have added cannot change the answer or the figure;
// only the number of games played depends on the order results arrive in.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/level_demo.h"

namespace app {

// The screen both searches aim their drags and touches on, in pixels (a portrait phone); their
// recordings carry it as their "screen", as the levels' recorded demos do.
inline constexpr int kRecordingScreenWidth = 540, kRecordingScreenHeight = 960;

struct SolveOptions {
  int throws = 2;         // the most throws in a sequence
  int directions = 360;   // drag directions sampled per throw
  int workers = 0;        // 0: one per core
  bool difficultyOnly = false;  // the figure is all that is wanted: no answer is verified or kept
  bool exhaustive = false;      // play every game of the last throw too (same answer, slower)
  // Whether the level is played by a runner, where the caller knows already (a check that has
  // just loaded it); unset, the solver loads the scene to find out.
  std::optional<bool> runner;
};

struct SolveProgress {
  int depth = 0, depths = 0;  // the throw being searched, of how many
  int done = 0, total = 0;    // runs of this throw finished, in all
};

struct SolveResult {
  bool solved = false;
  nlohmann::json recording;    // the "demo" object of the shortest win
  int throws = 0;               // for a runner level: its one touch
  bool runner = false;          // a runner level: the recording steers instead of throwing
  double difficulty = 0;       // share of first throws that win within the limit, 0..1
  int runs = 0;                // games played (fewer than positions x directions: see above)
  std::vector<std::string> log;  // one line per throw searched
  std::string error;
};

class LevelSolver {
 public:
  explicit LevelSolver(std::filesystem::path assetsRoot = {}) : root_(std::move(assetsRoot)) {}

  SolveResult Solve(int level, const SolveOptions& options,
                    const std::function<void(const SolveProgress&)>& progress = {}) const;

  // The drag in direction `i` of `n` (0 points right, counter-clockwise), in screen pixels.
  static nlohmann::json Drag(int i, int n);
  // A recording of `drags` in the "demo" format: a short wait, then each drag and its settle.
  static nlohmann::json Recording(const std::vector<nlohmann::json>& drags);

 private:
  std::filesystem::path root_;
};

}  // namespace app
