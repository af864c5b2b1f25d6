/*
 * Queues messages from other threads and turns each into an operation call on a named object.
 * Deliver traces a message, finds its object, asks the gate, then makes the call; a failure at one
 * step logs an error and moves on to the next message.
 */
#include "engine/runtime/message_inbox.h"

#include "engine/runtime/guarded.h"
#include "engine/runtime/object_world.h"
#include "engine/runtime/trace.h"
#include "engine/runtime/scene_event.h"

namespace engine {

void MessageInbox::Post(std::string object, std::string operation, std::string payload) {
  std::lock_guard<std::mutex> lock(mutex_);
  queue_.emplace_back(std::move(object), std::move(operation), std::move(payload));
}

void MessageInbox::Deliver(const ObjectWorld& objects, Trace& trace) {
  std::deque<std::tuple<std::string, std::string, std::string>> batch;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The lock is released before any operation runs, so an operation may itself call Post; its
    // message waits for the next Deliver.
    batch.swap(queue_);
  }
  for (auto& message : batch) {
    // Named references, not a structured binding: lambdas below capture them (clang 14).
    const std::string& object = std::get<0>(message);
    const std::string& operation = std::get<1>(message);
    const std::string& payload = std::get<2>(message);
    trace.Emit("host_in", [&](nlohmann::json& j) {
      j["object"] = object;
      j["operation"] = operation;
      j["payload"] = payload;
    });
    GameObject* o = objects.Find(object);
    if (!o) {
      Log::Error("message for unknown object '" + object + "' (" + operation + ") dropped");
      continue;
    }
    std::string err, component;
    if (gate_ && !gate_(*o, operation, component, err)) {
      Log::Error("message " + object + "." + operation + " refused: " + err);
      continue;
    }
    bool ok = true;
    // Only a false return clears ok; an exception skips the assignment and leaves it true.
    Guarded("message", nullptr,
            [&] { ok = CallOperation(*o, component, operation, nlohmann::json::array({payload}), err); });
    if (!ok) Log::Error("message " + object + "." + operation + " not delivered: " + err);
  }
}

}  // namespace engine
