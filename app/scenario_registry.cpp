/*
 * Keeps two maps from a name to its entry, one for step kinds and one for setup keys. The maps are
 * ordered, so names are listed alphabetically, and adding an entry does not move others, so
 * pointers from the Find methods stay valid.
 */
#include "app/scenario_registry.h"

namespace app {

ScenarioRegistry& ScenarioRegistry::Get() {
  // Built on the first call, so static initialisers can register in any order.
  static ScenarioRegistry r;
  return r;
}

void ScenarioRegistry::AddStep(const std::string& kind, ScenarioStep step) { steps_[kind] = std::move(step); }

void ScenarioRegistry::AddSetupKey(const std::string& key, ScenarioSetupKey setup) {
  setup_[key] = std::move(setup);
}

const ScenarioStep* ScenarioRegistry::FindStep(const std::string& kind) const {
  auto it = steps_.find(kind);
  return it == steps_.end() ? nullptr : &it->second;
}

const ScenarioSetupKey* ScenarioRegistry::FindSetupKey(const std::string& key) const {
  auto it = setup_.find(key);
  return it == setup_.end() ? nullptr : &it->second;
}

std::vector<std::string> ScenarioRegistry::StepKinds() const {
  std::vector<std::string> out;
  for (auto& [k, v] : steps_) out.push_back(k);
  return out;
}

std::vector<std::string> ScenarioRegistry::SetupKeys() const {
  std::vector<std::string> out;
  for (auto& [k, v] : setup_) out.push_back(k);
  return out;
}

}  // namespace app
