#pragma once
// Records a run of the game as an ordinary scenario, which `grapple sim` replays exactly.
// Guarantees: the scenario holds the run's settings as given (seed, screen, platform, SDK and
// host answers, local time, ...), the stored preferences as they were when recording began,
// and every input the InputInjector applied, as the step that makes it with the "frame" it
// arrived in, closed by a wait to the run's last frame. Inputs made after the last frame
// (a finger released as the window closes) never reached the game and are left out.
// The file is written whole when the run ends: first beside it as FILE.part (created when
// opened, so a path that cannot be written is refused before the run), then renamed over
// FILE, so a crash never leaves a half-written scenario under the name asked for.
// Assumes: Begin is called before the game starts (before its first frame).
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "engine/runtime/engine.h"

namespace app {

class ScenarioRecorder {
 public:
  ScenarioRecorder() = default;
  ScenarioRecorder(const ScenarioRecorder&) = delete;
  ScenarioRecorder& operator=(const ScenarioRecorder&) = delete;
  ~ScenarioRecorder();

  // False with `err` naming the file when it cannot be written.
  bool Open(const std::filesystem::path& file, std::string& err);
  bool isOpen() const { return out_.is_open(); }
  // Starts recording `session`, before it starts. `given`: the scenario keys the run was given
  // (a scenario's settings, the command line's "sdk"); the session's options say the seed,
  // screen, platform and start scene, the channel SDK's test mode fills in the SDK and host
  // answers, and without a "local_time" the session's clock is set to now, so that it moves
  // with game time as a replay's does.
  void Begin(GameSession& session, nlohmann::json given);
  // Closes the scenario at the engine's current frame and writes it; false with `err`.
  bool Finish(std::string& err);

  // The scenario so far (the closing wait is added by Finish).
  const nlohmann::json& scenario() const { return scenario_; }
  // The scenario as text: top-level keys one per line, then one step per line.
  static std::string Text(const nlohmann::json& scenario);

 private:
  std::filesystem::path file_, part_;
  std::ofstream out_;
  engine::Engine* engine_ = nullptr;
  int observer_ = 0;
  nlohmann::json scenario_;
};

}  // namespace app
