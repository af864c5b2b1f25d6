#include "ads/channel_test_mode.h"

using json = nlohmann::json;

json ChannelTestMode::HostConfig(const json& overrides) {
  json host = {
      {"getIntersFlag", true},
      {"getVideoFlag", true},
      {"getBigNativeFlag", true},
      {"isSupportExit", true},
      {"replies",
       {{{"on", 1}, {"after", LOGIN_AFTER}, {"type", 2}, {"msg", "test-player"}},
        {{"on", 5}, {"after", VIDEO_AFTER}, {"type", 7}, {"msg", "1"}}}},
  };
  if (overrides.is_object()) host.update(overrides);
  return host;
}

json ChannelTestMode::WithDefaults(const json& scenario) {
  if (!scenario.is_object()) return scenario;
  json out = scenario;
  if (!out.contains("sdk")) out["sdk"] = "android";
  if (out["sdk"] == "android" && (!out.contains("host") || out["host"].is_object()))
    out["host"] = HostConfig(out.value("host", json::object()));
  if (out["sdk"] == "hostless" && !out.contains("start_scene")) out["start_scene"] = BOOTSTRAP_SCENE;
  return out;
}
