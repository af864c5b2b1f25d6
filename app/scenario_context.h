#pragma once
// What a running scenario step sees: the session, the frame time, and ways to advance the
// game. Frames always advance by the scenario's fixed frame time, so a run repeats exactly.
// A step with "frame": F (an input step) first runs frames up to F - 1, so its input is taken
// by frame F (the trace's numbering); it runs no frame itself, so several inputs can share a
// frame, as a recorded run's do.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_session.h"
#include "app/scenario_registry.h"
#include "engine/runtime/math.h"

namespace app {

class ScenarioContext {
 public:
  ScenarioContext(GameSession& session, float frameTime) : session_(session), frameTime_(frameTime) {}

  GameSession& session() { return session_; }
  engine::Engine& engine() { return session_.engine(); }
  float frameTime() const { return frameTime_; }

  void Frame() { engine().Frame(frameTime_); }
  void RunFrames(int n);
  // Whole frames until at least `seconds` of game time have passed.
  void RunSeconds(double seconds);
  // Runs frames until a trace event matches or `timeout` seconds of game time pass.
  // True when it matched.
  bool RunUntil(const std::function<bool(const nlohmann::json&)>& match, double timeout);

  // Runs one step of the scenario, honouring its "frame"; false with `err` when it failed.
  bool RunStep(const ScenarioStep& step, const nlohmann::json& json, std::string& err);
  // The frame an input step ends with: none when the step named its frame.
  void AfterInput(const nlohmann::json& step) {
    if (!step.contains("frame")) Frame();
  }

 private:
  GameSession& session_;
  float frameTime_;
};

}  // namespace app
