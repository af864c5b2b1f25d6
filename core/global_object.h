#pragma once
// A lazily created process-wide singleton of a plain class T (T derives from GlobalObject<T>).
// Guarantees: Instance() creates T once, stores it before calling Init() (so Init may read
// Instance() without creating a second one), then enters it in GlobalObjectManager.
// Release() only forgets the instance: the next Instance() builds a fresh one.
// Main thread only: there is no locking.
#include <memory>

#include "core/global_object_manager.h"
#include "core/i_global_object.h"

template <class T>
class GlobalObject : public IGlobalObject {
 public:
  static T& Instance() {
    if (_instance) return *_instance;
    auto created = std::make_shared<T>();
    _instance = created;
    created->Init();
    GlobalObjectManager::Retain(created);
    return *created;
  }
  static bool HasInstance() { return _instance != nullptr; }

  virtual void Init() {}
  void Active() override {}
  void Release() override { _instance.reset(); }

 protected:
  static inline std::shared_ptr<T> _instance;
};
