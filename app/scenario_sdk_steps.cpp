// The channel SDK's setup keys ("sdk", "host") and its "host_message" step, for scenarios.
#include "app/game_session.h"
#include "app/input_injector.h"
#include "app/scenario_context.h"
#include "app/scenario_registry.h"
#include "sdk/sdk_scenario.h"

namespace app {

namespace {

[[maybe_unused]] const bool registeredSdkSteps = [] {
  ScenarioRegistry& r = ScenarioRegistry::Get();
  r.AddSetupKey("sdk", {SdkScenario::CheckSdk,
                        [](const nlohmann::json& v, GameSession&, std::string& e) { return SdkScenario::ApplySdk(v, e); }});
  r.AddSetupKey("host", {SdkScenario::CheckHost, [](const nlohmann::json& v, GameSession&, std::string& e) {
                           return SdkScenario::ApplyHost(v, e);
                         }});
  // Delivered at the start of the next frame: it runs no frame itself.
  r.AddStep("host_message", {SdkScenario::CheckHostMessage,
                             [](const nlohmann::json& s, ScenarioContext&, std::string& e) {
                               return InputInjector::Get().HostMessage(s, e);
                             },
                             true});
  return true;
}();

}  // namespace

}  // namespace app
