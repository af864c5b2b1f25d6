// Scenario setup keys of the ad layer: the local date and time the run starts at (so the
// rewarded-video cooldown is exact) and the ad manager's debug lines.
//   "local_time": "10/09/2024 14:05:07"   (month/day/year, 24-hour time)
//   "vexa_debug": true
#include "ads/vexa_manager.h"
#include "app/game_session.h"
#include "app/scenario_registry.h"
#include "engine/runtime/local_clock.h"

namespace app {

namespace {

bool CheckLocalTime(const nlohmann::json& v, std::string& err) {
  if (v.is_string() && engine::LocalDateTime::Parse(v.get<std::string>())) return true;
  err = "local_time: expected \"MM/dd/yyyy HH:mm:ss\", got " + v.dump();
  return false;
}

bool CheckBool(const nlohmann::json& v, std::string& err) {
  if (v.is_boolean()) return true;
  err = "vexa_debug: expected true or false, got " + v.dump();
  return false;
}

[[maybe_unused]] const bool registeredAdsKeys = [] {
  ScenarioRegistry& r = ScenarioRegistry::Get();
  r.AddSetupKey("local_time", {CheckLocalTime, [](const nlohmann::json& v, GameSession&, std::string& err) {
                                 if (engine::LocalClock::Get().Set(v.get<std::string>())) return true;
                                 err = "local_time: cannot set the clock to " + v.dump();
                                 return false;
                               }});
  r.AddSetupKey("vexa_debug", {CheckBool, [](const nlohmann::json& v, GameSession&, std::string&) {
                                 VexaManager::Instance().SetCanVexaDebug(v.get<bool>());
                                 return true;
                               }});
  return true;
}();

}  // namespace

}  // namespace app
