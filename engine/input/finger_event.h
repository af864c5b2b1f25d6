#pragma once
// A multicast finger event (down, update or up) with add and remove.
// Guarantees: handlers run in the order they were added; a handler removed while the event is
// being raised does not run afterwards; one added while it is raised first runs at the next
// raise. A handler added with an owner is dropped once that owner is destroyed, so a
// component that forgets to unregister is never called after its end.
#include <functional>
#include <vector>

#include "engine/input/finger.h"
#include "engine/runtime/object.h"

namespace engine {

class FingerEvent {
 public:
  using Handler = std::function<void(const Finger&)>;

  // Returns an id for Remove. `owner` may be null.
  int Add(Handler handler, const Object* owner = nullptr);
  void Remove(int id);
  // Removes every handler added with this owner.
  void RemoveOwner(const Object* owner);
  void Clear() { handlers_.clear(); }
  int count() const;

  // Calls every live handler with `finger`.
  void Raise(const Finger& finger);

 private:
  struct Entry {
    int id;
    Handler handler;
    bool hasOwner;
    Ref<Object> owner;
    bool removed = false;
  };
  void Compact();
  std::vector<Entry> handlers_;
  int nextId_ = 1;
  int raising_ = 0;
};

}  // namespace engine
