/*
 * Carries messages from host threads to the attached engine, or holds them until one attaches.
 * Send checks sizes first, then under one mutex either posts to the engine or appends to the
 * waiting queue, which Attach empties in order. A refused message leaves only a line of text, kept
 * in a capped list until TakeRefusals collects it. The mutex covers the engine pointer, both lists
 * and the drop count.
 */
#include "engine/platform/host_inbox.h"

#include <deque>
#include <mutex>
#include <tuple>

#include "engine/runtime/engine.h"
#include "engine/runtime/json_reader.h"

namespace engine {

namespace {
std::mutex g_mutex;
Engine* g_engine = nullptr;
std::deque<std::tuple<std::string, std::string, std::string>> g_waiting;
// Bounded too: a host that floods refusals while no frame runs must not grow them forever.
constexpr size_t kMaxRefusals = 64;
std::vector<std::string> g_refusals;
size_t g_refusalsDropped = 0;
constexpr size_t kMaxNameBytes = 256;

std::string Cut(const std::string& s) { return s.size() > 64 ? s.substr(0, 64) + "..." : s; }
}  // namespace

void HostInbox::Send(std::string object, std::string operation, std::string payload) {
  // Checked before the lock is taken, because Refuse locks the same non-recursive mutex. A name of
  // exactly 256 bytes passes, one of 257 does not.
  if (object.size() > kMaxNameBytes || operation.size() > kMaxNameBytes) {
    Refuse("host message refused: object or operation name longer than " + std::to_string(kMaxNameBytes) +
           " bytes ('" + Cut(object) + "', '" + Cut(operation) + "')");
    return;
  }
  if (payload.size() > InputLimits::kMaxHostPayloadBytes) {
    Refuse("host message " + object + "." + operation + " refused: payload of " + std::to_string(payload.size()) +
           " bytes is over the limit of " + std::to_string(InputLimits::kMaxHostPayloadBytes) + " bytes");
    return;
  }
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
  // Attaching null stops forwarding; later messages wait for the next engine.
  if (!engine) return;
  // Still under the lock, so a concurrent Send cannot slip in ahead of the older messages.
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

void HostInbox::Refuse(std::string reason) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_refusals.size() < kMaxRefusals)
    g_refusals.push_back(std::move(reason));
  else
    ++g_refusalsDropped;
}

std::vector<std::string> HostInbox::TakeRefusals() {
  std::lock_guard<std::mutex> lock(g_mutex);
  std::vector<std::string> out;
  out.swap(g_refusals);
  // After 70 refusals since the last call, the caller gets 64 reasons and one line saying 6 more.
  if (g_refusalsDropped)
    out.push_back("host messages refused: " + std::to_string(g_refusalsDropped) + " more refusals not shown");
  g_refusalsDropped = 0;
  return out;
}

}  // namespace engine

extern "C" void engine_host_send_message(const char* object, const char* operation, const char* payload) {
  // Must come first: building a std::string from a null pointer is undefined behaviour.
  if (!object || !operation || !payload) {
    engine::HostInbox::Refuse("host message refused: missing object, operation or payload");
    return;
  }
  engine::HostInbox::Send(object, operation, payload);
}
