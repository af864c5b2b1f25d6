/*
 * Builds the JSON a run without a device starts from. WithDefaults works on a copy of the
 * scenario: it settles "sdk" first, then sends the scenario's own "host" through HostConfig, which
 * lays it over the built-in answers, and looks at the start scene last. Both functions are static
 * and keep no state.
 */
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
        {{"on", 5}, {"after", VIDEO_AFTER}, {"type", 7}, {"msg", "1"}},
        // What the test panels ask for: a payment succeeds for the product asked for, a gift
        // code grants 30 gold, archives and the resource URL answer, "sb" is a blocked word,
        // logout and account switch are confirmed.
        {{"on", 2}, {"after", ANSWER_AFTER}, {"type", 5},
         {"msg", json{{"payResult", 0}, {"productId", "{{ProductId}}"}, {"orderId", "test-order"}}.dump()}},
        {{"on", 6}, {"after", ANSWER_AFTER}, {"type", 6},
         {"msg", json{{"propNumber", 30}, {"propType", "golds"}, {"msg", "success"}}.dump()}},
        {{"on", 12}, {"after", ANSWER_AFTER}, {"type", 8}, {"msg", "https://cdn.test/gamedata/{{message}}"}},
        {{"on", 25}, {"after", ANSWER_AFTER}, {"type", 12}, {"msg", json{{"gameArchive", "saved"}}.dump()}},
        {{"on", 26}, {"after", ANSWER_AFTER}, {"type", 12}, {"msg", json{{"gameArchive", "level=3;coins=30"}}.dump()}},
        {{"on", 31}, {"after", ANSWER_AFTER}, {"type", 12}, {"msg", json{{"gameArchive", ""}}.dump()}},
        {{"on", 30}, {"after", ANSWER_AFTER}, {"type", 13}, {"msg", "true_true"}},
        {{"on", 23}, {"after", ANSWER_AFTER}, {"type", 9}, {"msg", ""}},
        {{"on", 22}, {"after", ANSWER_AFTER}, {"type", 10}, {"msg", ""}}}},
  };
  // The merge is shallow: {"isSupportExit": false} changes that one flag and leaves "replies"
  // alone. A value that is not an object is ignored, because update would throw on it.
  if (overrides.is_object()) host.update(overrides);
  return host;
}

json ChannelTestMode::WithDefaults(const json& scenario) {
  if (!scenario.is_object()) return scenario;
  json out = scenario;
  if (!out.contains("sdk")) out["sdk"] = "android";
  // Reads the "sdk" settled just above, so the default must be in place first. A missing "host"
  // becomes an empty object and yields the full built-in host.
  if (out["sdk"] == "android" && (!out.contains("host") || out["host"].is_object()))
    out["host"] = HostConfig(out.value("host", json::object()));
  if (out["sdk"] == "hostless" && !out.contains("start_scene")) out["start_scene"] = BOOTSTRAP_SCENE;
  return out;
}
