// Scenario files: any bytes are read as the scenario reader reads a file and checked as a run
// would check them. A refused scenario has a reason; nothing crashes, leaks or misbehaves.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/scenario_runner.h"
#include "engine/runtime/json_reader.h"
#include "engine/runtime/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (engine::Log::SetStderr(false), true);
  (void)quiet;
  nlohmann::json j;
  std::string err;
  if (!engine::JsonReader::Parse("scenario.json", std::string_view(reinterpret_cast<const char*>(data), size), j, err)) {
    if (err.empty()) __builtin_trap();
    return 0;
  }
  app::ScenarioRunner runner;
  if (!runner.Load(j, err) && err.empty()) __builtin_trap();
  return 0;
}
