/*
 * Keeps a locked set of component type and operation pairs, and checks message targets against it.
 * Open fills the set, and Allows walks the target's components, asking IsOpen about their types.
 * The first component that passes gets the message.
 */
#include "engine/platform/host_operations.h"

#include <mutex>
#include <set>
#include <utility>

#include "engine/runtime/game_object.h"
#include "engine/runtime/type_registry.h"

namespace engine {

namespace {
// Built on first use, so Open works from another file's static initialiser whatever the
// initialisation order.
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
std::set<std::pair<std::string, std::string>>& Table() {
  static std::set<std::pair<std::string, std::string>> t;
  return t;
}
}  // namespace

bool HostOperations::Open(const std::string& componentType, const std::string& operation) {
  std::lock_guard<std::mutex> lock(Mutex());
  Table().emplace(componentType, operation);
  // The constant result gives HOST_OPERATION's static a value to initialise from.
  return true;
}

bool HostOperations::IsOpen(const std::string& componentType, const std::string& operation) {
  std::lock_guard<std::mutex> lock(Mutex());
  return Table().count({componentType, operation}) > 0;
}

bool HostOperations::Allows(GameObject& target, const std::string& operation, std::string& component,
                            std::string& err) {
  for (auto& c : target.components())
    if (const TypeInfo* t = c->type(); t && IsOpen(t->name, operation) && t->FindOperation(operation)) {
      component = t->name;
      return true;
    }
  err = "'" + operation + "' of '" + target.name() + "' is not an operation the host may call";
  return false;
}

}  // namespace engine
