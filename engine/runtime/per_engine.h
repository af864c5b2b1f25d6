#pragma once
// State that would otherwise be process-wide (a static event, a cache, a name table), kept
// one per engine: PerEngine<T>() is the running engine's T, made on first use and destroyed
// with that engine after its objects are torn down. Two engines in one process (tests, a
// tool beside the game) therefore never share it, and nothing needs resetting by hand.
// Without a running engine a process-wide fallback store is used (static set-up code).
#include <map>
#include <memory>
#include <typeindex>

namespace engine {

class PerEngineStore {
 public:
  template <class T>
  T& Get() {
    auto& slot = items_[typeid(T)];
    if (!slot) slot = std::shared_ptr<void>(new T(), [](void* p) { delete static_cast<T*>(p); });
    return *static_cast<T*>(slot.get());
  }
  void Clear() {
    // Moved out first: a destructor that asks for state gets a fresh store entry.
    auto items = std::move(items_);
    items_.clear();
  }

 private:
  std::map<std::type_index, std::shared_ptr<void>> items_;
};

// The running engine's store (the fallback one when none runs).
PerEngineStore& CurrentPerEngineStore();
// The fallback store: what was made while no engine ran (static set-up).
PerEngineStore& ProcessStore();

template <class T>
T& PerEngine() {
  return CurrentPerEngineStore().Get<T>();
}

}  // namespace engine
