#pragma once
// The operations a host message may call. The host protocol names a handful (a receiver's
// entry point, a native side's callbacks); every other public operation of the game stays out
// of the host's reach, so a message cannot, say, skip a level.
// Guarantees: the gate that HostService installs refuses a message unless a component of the
// target object has a type and operation entered here, and names that component for delivery.
// Registration happens at static-init time from the types' own files.
#include <string>

namespace engine {

class GameObject;

class HostOperations {
 public:
  static bool Open(const std::string& componentType, const std::string& operation);
  static bool IsOpen(const std::string& componentType, const std::string& operation);
  // The gate: true with `component` set when `target` has an open `operation`.
  static bool Allows(GameObject& target, const std::string& operation, std::string& component, std::string& err);
};

}  // namespace engine

// At namespace scope in the component's .cpp: HOST_OPERATION(Receiver, OnMessage);
#define HOST_OPERATION(Type, Operation)                                                    \
  [[maybe_unused]] static const bool engine_host_open_##Type##_##Operation =               \
      ::engine::HostOperations::Open(#Type, #Operation)
