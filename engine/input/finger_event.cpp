/*
 * Stores handlers with an optional owner and calls them in the order they were added. Removal only
 * marks an entry; Compact erases marked entries and those whose owner is gone, once no raise is
 * running.
 */
#include "engine/input/finger_event.h"

#include <algorithm>

namespace engine {

int FingerEvent::Add(Handler handler, const Object* owner) {
  // hasOwner is kept apart from the reference, so an owner that has died can be told from a
  // handler that never had one.
  Entry e{nextId_++, std::move(handler), owner != nullptr, Ref<Object>(const_cast<Object*>(owner))};
  handlers_.push_back(std::move(e));
  return handlers_.back().id;
}

void FingerEvent::Remove(int id) {
  for (auto& e : handlers_)
    if (e.id == id) e.removed = true;
  Compact();
}

void FingerEvent::RemoveOwner(const Object* owner) {
  if (!owner) return;
  for (auto& e : handlers_)
    if (e.hasOwner && e.owner.get() == owner) e.removed = true;
  Compact();
}

int FingerEvent::count() const {
  int n = 0;
  for (auto& e : handlers_)
    if (!e.removed && (!e.hasOwner || e.owner)) ++n;
  return n;
}

void FingerEvent::Raise(const Finger& finger) {
  ++raising_;
  // Only the handlers present now run; the vector may grow during the calls, so index it.
  size_t n = handlers_.size();
  for (size_t i = 0; i < n; ++i) {
    if (handlers_[i].removed) continue;
    if (handlers_[i].hasOwner && !handlers_[i].owner) {
      handlers_[i].removed = true;
      continue;
    }
    Handler h = handlers_[i].handler;  // a copy: the handler may remove itself
    h(finger);
  }
  --raising_;
  Compact();
}

void FingerEvent::Compact() {
  // The counter covers nested raises: erasing inside one would shift the indices that an outer
  // loop is still using.
  if (raising_ > 0) return;
  std::erase_if(handlers_, [](const Entry& e) { return e.removed || (e.hasOwner && !e.owner); });
}

}  // namespace engine
