#pragma once
// What a running scenario step sees: the session, the frame time, and ways to advance the
// game. Frames always advance by the scenario's fixed frame time, so a run repeats exactly.
#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_session.h"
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

  // Last screen position of each finger the scenario has put down, by finger id.
  std::map<int, engine::Vec2>& fingers() { return fingers_; }

 private:
  GameSession& session_;
  float frameTime_;
  std::map<int, engine::Vec2> fingers_;
};

}  // namespace app
