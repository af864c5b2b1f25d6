#pragma once
// Headless, deterministic runs of the game driven by a scenario file.
//
// A scenario fixes everything a run depends on (seed, screen size, platform, frame time,
// stored preferences, any registered setup key) and lists steps. Load() checks all of it
// before anything runs: a bad scenario is refused whole with an error naming the key or the
// step. Run() starts a GameSession, forwards every trace event to a sink, runs the steps in
// order and ends with a "summary" event (frames, game time, loaded scene, level numbers).
//
// Scenario format (JSON object):
//   "seed": 7, "screen": [540, 960], "platform": "desktop" | "android" | "ios",
//   "frame_time": 0.0166667, "physics_step": 0.02, "start_scene": 0,
//   "prefs": {"LEVEL": 2, "SomeText": "x"},
//   "steps": [{"do": "<kind>", ...}, ...]
// An input step may carry "frame": N, the frame its input arrives in (see ScenarioContext).
// plus "name" and "notes" (ignored) and the keys registered in ScenarioRegistry.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "app/scenario_registry.h"

namespace app {
class ScenarioContext;
}

namespace app {

class ScenarioRunner {
 public:
  using Sink = std::function<void(const nlohmann::json&)>;

  // False with `err` when the scenario is unusable; nothing has run then.
  bool Load(const nlohmann::json& scenario, std::string& err);
  // `overrides` replaces top-level keys of the file's scenario (command-line choices).
  bool LoadFile(const std::filesystem::path& file, std::string& err,
                const nlohmann::json& overrides = nlohmann::json::object());
  // Assets to run against (default: GameSession::DefaultAssetsRoot()).
  void SetAssetsRoot(std::filesystem::path root) { options_.assetsRoot = std::move(root); }
  // Checks the loaded scenario against the assets it will run on (the folder exists, its build
  // list reads, "start_scene" is in it), so that such a fault is refused before anything runs.
  bool CheckAssets(std::string& err) const;

  // 0 when every step ran; 1 when the game could not start or a step failed (`err` says why).
  // The summary is emitted either way once the game has started.
  int Run(const Sink& sink, std::string& err);
  // The same; `afterSteps` runs once every step has run, before the summary, with the game
  // still going (tools continue from there).
  int Run(const Sink& sink, std::string& err, const std::function<void(ScenarioContext&)>& afterSteps);
  // The same, writing the events to `out` as JSON Lines.
  int Run(std::ostream& out, std::string& err);

  // Called once, at the end of the run's first frame (start-up timings).
  void OnFirstFrame(std::function<void()> hook) { firstFrame_ = std::move(hook); }

  const nlohmann::json& summary() const { return summary_; }
  // The fields of the run's closing "summary" event, for any run of the game (the window's too).
  static nlohmann::json Summary(engine::Engine& e);

  // One trace event as a line of text (invalid UTF-8 replaced, never thrown).
  static std::string Line(const nlohmann::json& event);

 private:
  bool LoadCoreKey(const std::string& key, const nlohmann::json& value, std::string& err);
  bool LoadPrefs(const nlohmann::json& prefs, std::string& err);
  bool LoadSteps(const nlohmann::json& steps, std::string& err);

  SessionOptions options_;
  float frameTime_ = 1.f / 60.f;
  nlohmann::json prefs_ = nlohmann::json::object();
  std::vector<std::pair<const ScenarioSetupKey*, nlohmann::json>> setup_;
  std::vector<std::pair<const ScenarioStep*, nlohmann::json>> steps_;
  nlohmann::json summary_;
  std::function<void()> firstFrame_;
};

}  // namespace app
