/*
 * Base fixture that records the engine's trace and offers helpers that filter the record by type,
 * log level or host direction. Tests act through sdk() or Deliver(), then compare the filtered
 * lists with literals. Clearing `events` between steps restarts those lists, since the helpers
 * recompute them from it on each call.
 */
#pragma once
// A fresh engine, SDK and bus per test, with the scripted host behind the Android
// implementation and the trace collected.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/vexa_ads_data.h"
#include "core/global_object_manager.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/scripted_host.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "sdk/pona_sdk_callback.h"
#include "sdk/pona_sdk_interface.h"

// Derived fixtures pass another platform to the constructor; Android is the default.
class SdkTest : public ::testing::Test {
 protected:
  explicit SdkTest(engine::Platform platform = engine::Platform::Android) : engine_(Config(platform)) {
    engine::Log::SetStderr(false);
    // Singletons outlive a single test, so the previous test's objects and ad flags are dropped
    // before anything new is set up.
    GlobalObjectManager::Release();
    VexaAdsData::Reset();
    host = std::make_shared<engine::ScriptedHost>();
    // The opener captures its own shared pointer rather than `this`, so the host stays valid for
    // as long as the opener is installed.
    auto h = host;
    engine::HostBridge::SetOpener([h](std::string&) { return h; });
    PonaSDKInterface::Choose(SdkChoice::ByPlatform);
    engine_.trace().AddListener([this](const nlohmann::json& e) { events.push_back(e); });
  }
  // Undoes a choice made by the test while the engine still exists, since members are destroyed
  // after this body.
  ~SdkTest() override { PonaSDKInterface::Choose(SdkChoice::ByPlatform); }

  static engine::EngineConfig Config(engine::Platform p) {
    engine::EngineConfig c;
    c.platform = p;
    c.loadProjectSettings = false;
    return c;
  }
  PonaSDKInterface& sdk() { return PonaSDKInterface::Instance(); }

  // Events of one type, or log lines of one level (`level` set).
  std::vector<nlohmann::json> Of(const std::string& type) const {
    std::vector<nlohmann::json> out;
    for (auto& e : events)
      if (e["type"] == type) out.push_back(e);
    return out;
  }
  std::vector<std::string> Logs(const char* level) const {
    std::vector<std::string> out;
    for (auto& e : Of("log"))
      if (e["level"] == level) out.push_back(e["message"]);
    return out;
  }
  // Outbound messages as "code|payload".
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    // Code 4 with payload b becomes "4|b", and an empty payload still leaves the bar, as in "1|".
    for (auto& e : Of("host_out")) out.push_back(std::to_string(e["code"].get<int>()) + "|" + e["payload"].get<std::string>());
    return out;
  }
  // Every host_out / host_call event in order, as "code|payload" or "method=answer".
  std::vector<std::string> HostTraffic() const {
    // One pass over the record keeps messages and direct calls in their true relative order.
    // Answers are dumped as JSON, so a false flag reads "getVideoFlag=false".
    std::vector<std::string> out;
    for (auto& e : events) {
      if (e["type"] == "host_out")
        out.push_back(std::to_string(e["code"].get<int>()) + "|" + e["payload"].get<std::string>());
      else if (e["type"] == "host_call")
        out.push_back(e["method"].get<std::string>() + "=" + e["answer"].dump());
    }
    return out;
  }
  void Deliver(const std::string& data) {
    // Posted messages are handled at the next frame, hence the frame run right after.
    engine_.PostMessage(PonaSDKCallback::kObjectName, "recieveMessageFromAndroid", data);
    engine_.RunFrames(1);
  }

  // Declared first, so it is built before the host and the event list and destroyed after them.
  engine::Engine engine_;
  std::shared_ptr<engine::ScriptedHost> host;
  std::vector<nlohmann::json> events;
};
