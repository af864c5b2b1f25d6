/*
 * Advances the game frame by frame until a count, a game time, a trace event or a step's frame
 * number is reached. Every loop also ends when the application asks to quit, so a return does not
 * prove the goal was reached.
 */
#include "app/scenario_context.h"

namespace app {

void ScenarioContext::RunFrames(int n) {
  for (int i = 0; i < n && !engine().app().quitRequested; ++i) Frame();
}

void ScenarioContext::RunSeconds(double seconds) {
  // The microsecond taken off keeps rounding in the summed time from costing an extra frame.
  double end = engine().time().time + seconds - 1e-6;
  while (engine().time().time < end && !engine().app().quitRequested) Frame();
}

bool ScenarioContext::RunUntil(const std::function<bool(const nlohmann::json&)>& match, double timeout) {
  bool matched = false;
  int id = engine().trace().AddListener([&](const nlohmann::json& e) {
    if (!matched && match(e)) matched = true;
  });
  double end = engine().time().time + timeout - 1e-6;
  while (!matched && engine().time().time < end && !engine().app().quitRequested) Frame();
  // The listener refers to locals of this call, so it must go before they do.
  engine().trace().RemoveListener(id);
  return matched;
}

}  // namespace app

namespace app {

bool ScenarioContext::RunStep(const ScenarioStep& step, const nlohmann::json& json, std::string& err) {
  if (json.contains("frame")) {
    const long want = json["frame"].get<long>();
    while (engine().time().frameCount < want - 1 && !engine().app().quitRequested) Frame();
    if (engine().time().frameCount >= want) {
      err = "frame " + std::to_string(want) + " has passed (the run is at frame " +
            std::to_string(engine().time().frameCount) + ")";
      return false;
    }
  }
  return step.run(json, *this, err);
}

}  // namespace app
