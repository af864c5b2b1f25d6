#include "app/tools/runner_solver.h"

#include <algorithm>

#include "app/level_demo.h"
#include "app/tools/fork_pool.h"
#include "app/tools/widest_run.h"
#include "engine/runtime/log.h"

namespace app {

namespace {

// The touch goes down in the middle of the screen and steers along its middle line.
constexpr int kTouchY = kRecordingScreenHeight / 2;
constexpr int kMoveFrames = 10;

int PlaceX(int i) { return kRecordingScreenWidth * (2 * i + 1) / (2 * RunnerSolver::kPlaces); }
double SwitchTime(int j) { return 1.0 + 0.5 * j; }

struct Plan {
  std::vector<int> places;  // indices into the places
  std::vector<double> times;
};

// Plans of `length` places, numbered first place slowest-changing, then switch time, then the
// next place: all plans that start at place i come before those starting at i + 1.
Plan PlanAt(int length, int index) {
  Plan p;
  if (length == 1) {
    p.places = {index};
    return p;
  }
  const int perFirst = RunnerSolver::kSwitchTimes * RunnerSolver::kPlaces;
  p.places = {index / perFirst, index % RunnerSolver::kPlaces};
  p.times = {SwitchTime(index % perFirst / RunnerSolver::kPlaces)};
  return p;
}

int PlanCount(int length) {
  return length == 1 ? RunnerSolver::kPlaces
                     : RunnerSolver::kPlaces * RunnerSolver::kSwitchTimes * RunnerSolver::kPlaces;
}

nlohmann::json RecordingOf(const Plan& p) {
  std::vector<int> xs;
  for (int i : p.places) xs.push_back(PlaceX(i));
  return RunnerSolver::Recording(xs, p.times);
}

}  // namespace

nlohmann::json RunnerSolver::Recording(const std::vector<int>& places, const std::vector<double>& switchTimes) {
  nlohmann::json steps = nlohmann::json::array();
  steps.push_back({{"do", "wait"}, {"seconds", 0.5}});
  steps.push_back({{"do", "down"}, {"at", {kRecordingScreenWidth / 2, kTouchY}}});
  double at = 0;
  for (size_t i = 0; i < places.size(); ++i) {
    if (i > 0) {
      double next = i - 1 < switchTimes.size() ? switchTimes[i - 1] : at;
      if (next > at) steps.push_back({{"do", "wait"}, {"seconds", next - at}});
      at = std::max(at, next);
    }
    steps.push_back({{"do", "move"}, {"to", {places[i], kTouchY}}, {"frames", kMoveFrames}});
  }
  steps.push_back({{"do", "up"}});
  return {{"screen", {kRecordingScreenWidth, kRecordingScreenHeight}}, {"steps", steps}};
}

SolveResult RunnerSolver::Solve(int level, const SolveOptions& opt,
                                const std::function<void(const SolveProgress&)>& progress) const {
  SolveResult result;
  engine::Log::SetStderr(false);
  ForkPool pool(opt.workers);
  const int depths = PlacesSearched(opt.throws);
  std::vector<bool> firstWins(kPlaces, false);
  for (int length = 1; length <= depths; ++length) {
    const int total = PlanCount(length);
    const int perFirst = total / kPlaces;
    int lowestWin = total;
    ForkPool::Hooks hooks;
    hooks.progress = [&](int done) {
      if (progress) progress({length, depths, done, total});
    };
    // Once a first place is known to win, its other plans add nothing to the figure; past the
    // lowest win, or once a shorter plan won, they add nothing to the answer either.
    hooks.skip = [&](int i) {
      return firstWins[static_cast<size_t>(i / perFirst)] && (result.solved || i > lowestWin);
    };
    std::vector<bool> wins(static_cast<size_t>(total), false);
    hooks.result = [&](int i, const std::string& text) {
      if (text != "won") return;
      wins[static_cast<size_t>(i)] = true;
      firstWins[static_cast<size_t>(i / perFirst)] = true;
      lowestWin = std::min(lowestWin, i);
    };
    // Every one-place plan is played: the answer is the middle of the widest run of winning
    // places, so a slightly different steer still wins.
    if (length == 1) hooks.skip = {};
    auto job = [&](int i) -> std::string {
      LevelDemo demo(root_);
      std::string err;
      if (!demo.LoadRecording(level, RecordingOf(PlanAt(length, i)), err, LevelDemo::Line::Win, true, true))
        return "error: " + err;
      return demo.Play().won ? "won" : "lost";
    };
    std::vector<ForkResult> out = pool.Map(total, job, hooks);
    result.runs += total - static_cast<int>(std::count_if(out.begin(), out.end(), [](auto& r) { return r.skipped; }));
    for (auto& r : out)
      if (r.text.rfind("error: ", 0) == 0) {
        result.error = r.text.substr(7);
        return result;
      }
    const bool settled = result.solved && std::all_of(firstWins.begin(), firstWins.end(), [](bool w) { return w; });
    result.log.push_back("plans of " + std::to_string(length) + " place" + (length == 1 ? "" : "s") + ": " +
                         std::to_string(total) +
                         (lowestWin < total ? ", a win" : settled ? ", not played (every first place wins)" : ", no win"));
    if (lowestWin < total && !result.solved) {
      result.solved = true;
      result.throws = 1;  // one touch, however it steers
      if (opt.difficultyOnly) continue;  // no answer is kept, so none is replayed
      result.recording = RecordingOf(PlanAt(length, length == 1 ? MiddleOfWidestRun(wins) : lowestWin));
      // The stored win is replayed from the startup scene, as every recording is.
      LevelDemo demo(root_);
      std::string err;
      if (!demo.LoadRecording(level, result.recording, err) || !demo.Play().won) {
        result.solved = false;
        result.error = "the win found does not replay from the startup scene";
        return result;
      }
    }
  }
  result.difficulty = static_cast<double>(std::count(firstWins.begin(), firstWins.end(), true)) / kPlaces;
  if (!result.solved) result.error = "no win steering to up to " + std::to_string(depths) + " places";
  return result;
}

}  // namespace app
