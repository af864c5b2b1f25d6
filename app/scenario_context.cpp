#include "app/scenario_context.h"

namespace app {

void ScenarioContext::RunFrames(int n) {
  for (int i = 0; i < n && !engine().app().quitRequested; ++i) Frame();
}

void ScenarioContext::RunSeconds(double seconds) {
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
  engine().trace().RemoveListener(id);
  return matched;
}

}  // namespace app
