#pragma once
// One run of the game: an engine configured with its assets root, data folder, seed, platform
// and screen size, the build list loaded and the startup scene in place. The scenario runner,
// the demo and the desktop window all start the game through this class, so a headless run
// starts exactly as a played one does.
//
// The engine exists from construction, so callers can seed stored preferences or listen to
// the trace before Start() loads anything.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/runtime/engine.h"

namespace app {

struct SessionOptions {
  std::filesystem::path assetsRoot;  // empty: DefaultAssetsRoot()
  std::filesystem::path dataDir;     // empty: preferences kept in memory only
  uint64_t seed = 1;
  engine::Platform platform = engine::Platform::Desktop;
  int screenWidth = 540;
  int screenHeight = 960;
  float fixedDeltaTime = 0.02f;
  bool headless = true;
  int startScene = 0;
  std::string startSceneName;  // when set: the scene of that name (build list or named scenes)
  std::string sdk;  // "android", "hostless", "ios"; empty: the run's own choice or test mode
};

class GameSession {
 public:
  explicit GameSession(SessionOptions options = {});
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  engine::Engine& engine() { return *engine_; }
  const SessionOptions& options() const { return options_; }

  // Loads the build list and the startup scene. False with `err` when either is unusable.
  bool Start(std::string& err);

  // Where the game's assets are: $GP_ASSETS, else ./assets, else the folder next to the
  // executable's source tree, else the one the program was built from.
  static std::filesystem::path DefaultAssetsRoot();

 private:
  SessionOptions options_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace app
