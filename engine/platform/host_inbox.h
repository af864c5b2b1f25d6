#pragma once
// The inbound entry point of the host bridge: "send this string to operation X of the object
// named Y", callable from any thread (the JNI native method, the iOS C function, a scripted
// host, a scenario step).
// Guarantees: messages enter one queue and reach the engine's message queue in the order
// sent; the engine delivers them on the main thread at the start of its next frame through
// the type registry (an unknown object or operation is logged there, not fatal). Messages
// sent while no engine is attached wait here and go to the next engine that attaches.
// A message whose names or payload are over the size limits, or (from C) with a null argument,
// is refused with one error line; the line is logged on the engine's thread (HostService),
// never from the sender's.
// Assumes: an attached engine detaches (Detach) before it is destroyed.
#include <string>
#include <vector>

namespace engine {

class Engine;

class HostInbox {
 public:
  static void Send(std::string object, std::string operation, std::string payload);
  // The engine that receives inbound messages; forwards whatever was waiting.
  static void Attach(Engine* engine);
  // Stops forwarding to `engine` (no-op when another engine is attached).
  static void Detach(Engine* engine);
  static Engine* attached();
  static size_t waiting();
  // Refuses a message with `reason`, to be logged by the engine's thread.
  static void Refuse(std::string reason);
  static std::vector<std::string> TakeRefusals();
};

}  // namespace engine

// For native code that is not C++ (the iOS side): the same entry point. Null arguments are
// refused with an error line.
extern "C" void engine_host_send_message(const char* object, const char* operation, const char* payload);
