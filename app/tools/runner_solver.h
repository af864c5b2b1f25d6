#pragma once
// Searches steering that wins a runner level, headless through the real game, on every core.
//
// A runner level has nothing to throw: the first touch starts the run and a sideways drag
// steers. A plan holds the finger down from the start and moves it to one of `kPlaces` evenly
// spaced x positions, then (for longer plans) to another at a later whole or half second, and
// lifts it at the end. Guarantees: deterministic on any number of workers (plans are numbered
// and the answer is the winning plan with the fewest places, then the lowest number); the
// answer is stored in the "demo" format, so replaying it wins as found. The difficulty figure
// is the share of first places from which some plan within the limit wins.
#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/tools/level_solver.h"

namespace app {

class RunnerSolver {
 public:
  static constexpr int kPlaces = 9;       // finger x positions across the screen
  static constexpr int kSwitchTimes = 15; // later places are taken at 1.0, 1.5, ... 8.0 s
  static constexpr int kMostPlaces = 2;   // longer plans cost more than a run needs

  // How many places a plan holds at most when up to `throws` are asked for.
  static int PlacesSearched(int throws) { return std::clamp(throws, 1, kMostPlaces); }

  explicit RunnerSolver(std::filesystem::path assetsRoot) : root_(std::move(assetsRoot)) {}

  // `options.throws` is the most places in a plan (see PlacesSearched); `options.workers` as
  // for the grapple search.
  SolveResult Solve(int level, const SolveOptions& options,
                    const std::function<void(const SolveProgress&)>& progress = {}) const;

  // A recording that touches, then moves the finger to `places` (screen x) in turn: the first
  // at once, each later one `switchTimes[i]` seconds after the touch.
  static nlohmann::json Recording(const std::vector<int>& places, const std::vector<double>& switchTimes);

 private:
  std::filesystem::path root_;
};

}  // namespace app
