#include "app/game_session.h"

#include <cstdlib>
#include <system_error>

#include "ads/channel_test_mode.h"
#include "engine/runtime/log.h"
#include "sdk/pona_sdk_interface.h"
#include "sdk/sdk_scenario.h"

namespace app {

namespace {

bool HasBuildList(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / "build.json", ec);
}

engine::EngineConfig ConfigFor(const SessionOptions& o) {
  engine::EngineConfig c;
  c.assetsRoot = o.assetsRoot.empty() ? GameSession::DefaultAssetsRoot() : o.assetsRoot;
  c.dataDir = o.dataDir;
  c.seed = o.seed;
  c.platform = o.platform;
  c.screenWidth = o.screenWidth;
  c.screenHeight = o.screenHeight;
  c.fixedDeltaTime = o.fixedDeltaTime;
  c.headless = o.headless;
  return c;
}

}  // namespace

GameSession::GameSession(SessionOptions options)
    : options_(std::move(options)), engine_(std::make_unique<engine::Engine>(ConfigFor(options_))) {
  if (options_.assetsRoot.empty()) options_.assetsRoot = engine_->config().assetsRoot;
}

GameSession::~GameSession() = default;

bool GameSession::Start(std::string& err) {
  // A run whose scenario chose no channel SDK takes the one named in the options; with none
  // named it talks to the SDK's test mode, as a test device would.
  nlohmann::json sdk = nlohmann::json::object();
  if (!options_.sdk.empty()) sdk["sdk"] = options_.sdk;
  if (PonaSDKInterface::choice() == SdkChoice::ByPlatform &&
      (!options_.sdk.empty() || options_.platform != engine::Platform::IOS) &&
      !SdkScenario::Configure(ChannelTestMode::WithDefaults(sdk), err))
    return false;
  // The iOS native side logs in by itself and answers through IosDornaCallBack; it exists only
  // on a device, so such a run would wait at the login gate without a word.
  if (PonaSDKInterface::choice() == SdkChoice::IOS ||
      (PonaSDKInterface::choice() == SdkChoice::ByPlatform && options_.platform == engine::Platform::IOS))
    engine::Log::Error(
        "the iOS SDK cannot log in here: its login comes from the iOS native side, which only a device has; "
        "this run stays at the startup scene's login gate (--sdk android plays the channel SDK's test mode, "
        "--sdk hostless starts past the gate)");
  if (!engine_->LoadBuildList(err)) return false;
  if (engine_->sceneCountInBuild() == 0) {
    err = "build.json lists no scenes";
    return false;
  }
  if (!options_.startSceneName.empty()) return engine_->LoadSceneNow(options_.startSceneName, err);
  return engine_->LoadSceneNow(options_.startScene, err);
}

std::filesystem::path GameSession::DefaultAssetsRoot() {
  if (const char* env = std::getenv("GP_ASSETS"); env && *env) return env;
  if (HasBuildList("assets")) return "assets";
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec)
    for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
      if (HasBuildList(dir / "assets")) return dir / "assets";
#ifdef GP_ASSETS_DIR
  return GP_ASSETS_DIR;
#else
  return "assets";
#endif
}

}  // namespace app
