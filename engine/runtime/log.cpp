#include "engine/runtime/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "engine/runtime/engine.h"
#include "engine/runtime/json_reader.h"

namespace engine {

namespace {
std::atomic<bool> g_stderr{true};
// Any thread may log: lines from several threads never interleave.
std::mutex g_stderrMutex;

void Write(const char* level, std::string_view message) {
  std::string cut;
  if (message.size() > InputLimits::kMaxLogLineBytes) {
    // Cut on a character boundary, so the line stays valid UTF-8.
    size_t n = InputLimits::kMaxLogLineBytes;
    while (n > 0 && (static_cast<unsigned char>(message[n]) & 0xC0) == 0x80) --n;
    cut = std::string(message.substr(0, n)) + "... (line cut, " + std::to_string(message.size()) + " bytes)";
    message = cut;
  }
  if (g_stderr) {
    std::lock_guard<std::mutex> lock(g_stderrMutex);
    std::fprintf(stderr, "[%s] %.*s\n", level, static_cast<int>(message.size()), message.data());
  }
  // The trace belongs to the engine of this thread only (none on the host's threads).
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
