/*
 * Holds one checked scenario and hands it to a window's session in stages. Load must succeed first
 * and fills the JSON that the other methods read. Configure then sets options before the session
 * exists, Prepare works on the built engine, and RunSteps plays the steps through the scenario
 * registry. With nothing loaded, those three do nothing and report no error, so a caller need not
 * ask first.
 */
#include "app/desktop/scenario_feed.h"

#include "app/scenario_context.h"
#include "app/scenario_registry.h"
#include "app/scenario_runner.h"
#include "ads/channel_test_mode.h"
#include "engine/runtime/json_reader.h"

namespace desktop {

bool ScenarioFeed::Load(const std::string& file, std::string& err, const nlohmann::json& overrides) {
  app::ScenarioRunner check;
  // Checked with the overrides in place, because the merged scenario is the one that gets used.
  if (!check.LoadFile(file, err, overrides)) return false;
  // The runner accepted it, so every value below has the type it checked.
  nlohmann::json raw;
  if (!engine::JsonReader::ReadFile(file, file, raw, err)) return false;
  // Replaces whole top-level values and merges nothing below them: an override of "prefs" drops
  // every preference the file lists.
  for (auto& [k, v] : overrides.items()) raw[k] = v;
  // Test mode filled in as the runner does, so the window runs what `grapple sim` runs.
  scenario_ = ChannelTestMode::WithDefaults(raw);
  if (scenario_.contains("frame_time")) frameTime_ = scenario_["frame_time"].get<float>();
  loaded_ = true;
  return true;
}

nlohmann::json ScenarioFeed::settings() const {
  nlohmann::json s = scenario_;
  for (const char* k : {"steps", "name", "notes"}) s.erase(k);
  return s;
}

void ScenarioFeed::Configure(app::SessionOptions& o) const {
  if (!loaded_) return;
  if (scenario_.contains("seed")) o.seed = scenario_["seed"].get<uint64_t>();
  if (scenario_.contains("platform")) engine::ParsePlatform(scenario_["platform"].get<std::string>(), o.platform);
  if (scenario_.contains("physics_step")) o.fixedDeltaTime = scenario_["physics_step"].get<float>();
  // A string sets the scene's name and a number sets startScene; the other field keeps what the
  // caller put there.
  if (scenario_.contains("start_scene")) {
    if (scenario_["start_scene"].is_string()) o.startSceneName = scenario_["start_scene"].get<std::string>();
    else o.startScene = scenario_["start_scene"].get<int>();
  }
}

bool ScenarioFeed::ScreenSize(int& width, int& height) const {
  if (!loaded_ || !scenario_.contains("screen")) return false;
  width = scenario_["screen"][0].get<int>();
  height = scenario_["screen"][1].get<int>();
  return true;
}

bool ScenarioFeed::Prepare(app::GameSession& session, std::string& err) const {
  if (!loaded_) return true;
  engine::Engine& e = session.engine();
  if (scenario_.contains("prefs"))
    for (auto& [k, v] : scenario_["prefs"].items()) {
      if (v.is_string()) e.prefs().SetString(k, v.get<std::string>());
      else e.prefs().SetInt(k, v.get<int>());
    }
  const app::ScenarioRegistry& reg = app::ScenarioRegistry::Get();
  // The JSON object iterates in key order, not file order, so setup keys apply alphabetically,
  // after the preferences are written.
  for (auto& [key, value] : scenario_.items())
    if (const app::ScenarioSetupKey* s = reg.FindSetupKey(key))
      if (s->apply && !s->apply(value, session, err)) {
        err = "\"" + key + "\": " + err;
        return false;
      }
  return true;
}

bool ScenarioFeed::RunSteps(app::GameSession& session, std::string& err) const {
  if (!loaded_) return true;
  app::ScenarioContext ctx(session, frameTime_);
  const auto& steps = scenario_["steps"];
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::string kind = steps[i]["do"].get<std::string>();
    const app::ScenarioStep* step = app::ScenarioRegistry::Get().FindStep(kind);
    // The first failure ends the run, and what earlier steps did to the session stays done. The
    // message counts from one: index 0 is "step 1".
    if (!step || !ctx.RunStep(*step, steps[i], err)) {
      err = "step " + std::to_string(i + 1) + " (" + kind + "): " + (step ? err : "unknown step");
      return false;
    }
  }
  return true;
}

}  // namespace desktop
