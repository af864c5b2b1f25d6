#include "engine/runtime/log.h"

#include <atomic>
#include <cstdio>

#include "engine/runtime/engine.h"

namespace engine {

namespace {
std::atomic<bool> g_stderr{true};

void Write(const char* level, std::string_view message) {
  if (g_stderr) std::fprintf(stderr, "[%s] %.*s\n", level, static_cast<int>(message.size()), message.data());
  if (Engine* e = Engine::CurrentOrNull()) {
    e->trace().Emit("log", [&](nlohmann::json& j) {
      j["level"] = level;
      j["message"] = std::string(message);
    });
  }
}
}  // namespace

void Log::Info(std::string_view message) { Write("info", message); }
void Log::Error(std::string_view message) { Write("error", message); }
void Log::SetStderr(bool on) { g_stderr = on; }

}  // namespace engine
