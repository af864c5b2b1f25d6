#pragma once
// A test world for the ad layer: an engine on the Android platform whose host activity is a
// scripted host (every ad ready unless a test says otherwise), with the trace recorded.
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/vexa_ads_data.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/host_inbox.h"
#include "engine/platform/host_service.h"
#include "engine/platform/scripted_host.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/scene_loader.h"
#include "sdk/pona_sdk_callback.h"
#include "sdk/pona_sdk_interface.h"

class AdsWorld {
 public:
  static engine::EngineConfig Config(int width = 1080, int height = 1920) {
    engine::EngineConfig c;
    const char* assets = std::getenv("GP_ASSETS");  // the same override as the game's own
    c.assetsRoot = assets && *assets ? assets : GP_SOURCE_DIR "/assets";
    c.platform = engine::Platform::Android;
    c.screenWidth = width;
    c.screenHeight = height;
    return c;
  }

  explicit AdsWorld(engine::EngineConfig config = Config()) : host(std::make_shared<engine::ScriptedHost>()), e(Prepare(config, host)) {
    e.Service<engine::HostService>();
    e.trace().AddListener([this](const nlohmann::json& ev) { events.push_back(ev); });
    PonaSDKInterface::Choose(SdkChoice::Android);
    PonaSDKCallback::InitCallback();
  }
  ~AdsWorld() {
    PonaSDKInterface::Choose(SdkChoice::ByPlatform);
    VexaAdsData::Reset();
  }

  // Messages sent to the host, as (code, payload).
  std::vector<std::pair<int, std::string>> Sent() const {
    std::vector<std::pair<int, std::string>> out;
    for (const auto& c : host->calls())
      if (c.method == "ReciveMessageFromDorna" && c.args.size() == 2)
        out.emplace_back(std::get<int32_t>(c.args[0]), std::get<std::string>(c.args[1]));
    return out;
  }
  int SentCount(int code) const {
    int n = 0;
    for (const auto& [c, payload] : Sent()) n += c == code;
    return n;
  }
  std::vector<int> SentCodes() const {
    std::vector<int> out;
    for (const auto& [c, payload] : Sent()) out.push_back(c);
    return out;
  }
  // Log lines of one level ("info" / "error"), or of both.
  std::vector<std::string> Logs(const std::string& level = "") const {
    std::vector<std::string> out;
    for (const auto& ev : events)
      if (ev["type"] == "log" && (level.empty() || ev["level"] == level)) out.push_back(ev["message"]);
    return out;
  }
  bool Logged(const std::string& line) const {
    for (const auto& l : Logs())
      if (l == line) return true;
    return false;
  }
  // The host answers, delivered at the start of the next frame.
  void HostSays(int type, const std::string& msg = "") {
    engine::HostInbox::Send("QelReceive", "recieveMessageFromAndroid",
                            nlohmann::json{{"type", type}, {"msg", msg}}.dump());
  }
  void SetReady(const std::string& flag, bool ready) { host->SetAnswer(flag, ready); }

  // Places scene objects given as scene JSON ({"objects": [...]}) into the running world.
  void Place(const nlohmann::json& scene) {
    engine::SceneLoader::Result r;
    std::string err;
    if (!engine::SceneLoader::BuildSceneJson("test.json", scene, r, err)) throw std::runtime_error(err);
    for (auto& o : r.objects) e.Adopt(std::move(o));
    for (auto* root : r.roots) e.ActivateInWorld(*root, 1);
  }

  std::shared_ptr<engine::ScriptedHost> host;
  std::vector<nlohmann::json> events;  // outlives the engine, which still traces as it ends
  engine::Engine e;

 private:
  static engine::EngineConfig Prepare(engine::EngineConfig config, const std::shared_ptr<engine::ScriptedHost>& host) {
    VexaAdsData::Reset();
    engine::Log::SetStderr(false);
    for (const char* flag : {"getIntersFlag", "getVideoFlag", "getBigNativeFlag", "isSupportExit"})
      host->SetAnswer(flag, true);
    engine::HostBridge::SetOpener([host](std::string&) -> std::shared_ptr<engine::HostActivity> { return host; });
    return config;
  }
};
