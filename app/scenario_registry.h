#pragma once
// The kinds of scenario steps and the setup keys a scenario may use, by name. The runner's
// own steps register here like anyone else's, so other areas add keys and steps (an SDK
// choice, a scripted host, host messages) without touching the runner.
//
// Every entry has a `check` that validates its JSON before anything runs, so a bad scenario
// is refused whole, before the first frame, with an error naming the step or key.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

class GameSession;
class ScenarioContext;

struct ScenarioStep {
  // False with `err` when the step's fields are unusable.
  std::function<bool(const nlohmann::json& step, std::string& err)> check;
  // Runs the step; false with `err` ends the run as failed.
  std::function<bool(const nlohmann::json& step, ScenarioContext& ctx, std::string& err)> run;
  // An input step: it may name the "frame" its input arrives in (checked by the runner and
  // taken out of what `check` sees).
  bool atFrame = false;
};

struct ScenarioSetupKey {
  std::function<bool(const nlohmann::json& value, std::string& err)> check;
  // Applied once the engine exists, before the startup scene loads.
  std::function<bool(const nlohmann::json& value, GameSession& session, std::string& err)> apply;
};

class ScenarioRegistry {
 public:
  static ScenarioRegistry& Get();

  void AddStep(const std::string& kind, ScenarioStep step);
  void AddSetupKey(const std::string& key, ScenarioSetupKey setup);
  const ScenarioStep* FindStep(const std::string& kind) const;
  const ScenarioSetupKey* FindSetupKey(const std::string& key) const;
  std::vector<std::string> StepKinds() const;
  std::vector<std::string> SetupKeys() const;

 private:
  std::map<std::string, ScenarioStep> steps_;
  std::map<std::string, ScenarioSetupKey> setup_;
};

}  // namespace app
