// Scene files with the templates and materials they place, against an assets folder in memory:
// whatever the files say, the load either builds the scene or refuses it with an error naming a
// file, and a scene that loads runs a few frames. No crash, leak or undefined behaviour.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "fuzz/fuzz_assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzz::MemoryAssets assets;
  static bool quiet = (engine::Log::SetStderr(false), true);
  (void)quiet;
  assets.Fill(data, size, "scenes/fuzz.json");
  engine::EngineConfig c;
  c.assetsRoot = assets.root();
  c.loadProjectSettings = false;
  engine::Engine e(c);
  std::string err;
  if (e.LoadSceneFileNow("scenes/fuzz.json", err)) {
    e.RunFrames(3);
  } else if (err.empty()) {
    __builtin_trap();  // a refusal must say why
  }
  return 0;
}
