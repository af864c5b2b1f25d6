#include "engine/platform/host_inbox.h"

#include <deque>
#include <mutex>
#include <tuple>

#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"

namespace engine {

namespace {
std::mutex g_mutex;
Engine* g_engine = nullptr;
std::deque<std::tuple<std::string, std::string, std::string>> g_waiting;
}  // namespace

void HostInbox::Send(std::string object, std::string operation, std::string payload) {
  // Posting under our lock keeps the order of concurrent senders the order they got the lock.
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_engine)
    g_engine->PostMessage(std::move(object), std::move(operation), std::move(payload));
  else
    g_waiting.emplace_back(std::move(object), std::move(operation), std::move(payload));
}

void HostInbox::Attach(Engine* engine) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_engine = engine;
  if (!engine) return;
  for (auto& [o, op, p] : g_waiting) engine->PostMessage(std::move(o), std::move(op), std::move(p));
  g_waiting.clear();
}

void HostInbox::Detach(Engine* engine) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_engine == engine) g_engine = nullptr;
}

Engine* HostInbox::attached() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_engine;
}

size_t HostInbox::waiting() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_waiting.size();
}

}  // namespace engine

extern "C" void engine_host_send_message(const char* object, const char* operation, const char* payload) {
  if (!object || !operation || !payload) {
    engine::Log::Error("host message refused: missing object, operation or payload");
    return;
  }
  engine::HostInbox::Send(object, operation, payload);
}
