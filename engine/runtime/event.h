#pragma once
// A typed multicast event: `Event<int, GameObject*>`, raised with those arguments.
//
// Guarantees: handlers run in the order they were added; only handlers present when a raise
// begins run in it (one added during a raise first runs at the next); a handler removed
// during a raise, or whose owner was destroyed, does not run afterwards. A handler added
// with an owner (a component, an object) is dropped once that owner is destroyed, so a
// component that forgets to unregister is never called after its end. Raising one without
// handlers does nothing. Handlers may add, remove or clear during a raise, and may raise
// the same event again.
//
// Suits static events in game code, each reached through a function that returns the
// running engine's copy (see Engine::PerEngine) so that two engines never share handlers.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "engine/runtime/object.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event() = default;
  // A copy takes the live handlers; a raise under way in the original is not copied.
  Event(const Event& o) : nextId_(o.nextId_) { CopyLive(o); }
  Event& operator=(const Event& o) {
    if (this != &o) {
      Clear();
      Compact();
      nextId_ = o.nextId_;
      CopyLive(o);
    }
    return *this;
  }

  // Returns an id for Remove. `owner` may be null (the handler then lives until removed).
  int Add(Handler handler, const Object* owner = nullptr) {
    handlers_.push_back({nextId_, std::move(handler), owner != nullptr, Ref<Object>(const_cast<Object*>(owner))});
    return nextId_++;
  }
  void Remove(int id) {
    for (auto& e : handlers_)
      if (e.id == id) e.removed = true;
    Compact();
  }
  // Removes every handler added with this owner.
  void RemoveOwner(const Object* owner) {
    if (!owner) return;
    for (auto& e : handlers_)
      if (e.hasOwner && e.owner.get() == owner) e.removed = true;
    Compact();
  }
  void Clear() {
    for (auto& e : handlers_) e.removed = true;
    Compact();
  }
  int count() const {
    int n = 0;
    for (auto& e : handlers_)
      if (Live(e)) ++n;
    return n;
  }
  bool empty() const { return count() == 0; }

  void Raise(Args... args) {
    ++raising_;
    // Index the list: handlers may add to it (and grow it) while they run.
    size_t n = handlers_.size();
    for (size_t i = 0; i < n; ++i) {
      if (!Live(handlers_[i])) continue;
      Handler h = handlers_[i].handler;  // a copy: the handler may remove itself
      h(args...);
    }
    --raising_;
    Compact();
  }

  // The names the scene event and the ad layer use.
  int AddListener(Handler handler, const Object* owner = nullptr) { return Add(std::move(handler), owner); }
  void RemoveListener(int id) { Remove(id); }
  void RemoveAllListeners() { Clear(); }
  void Invoke(Args... args) { Raise(args...); }
  size_t listenerCount() const { return static_cast<size_t>(count()); }

 private:
  struct Entry {
    int id;
    Handler handler;
    bool hasOwner;
    Ref<Object> owner;
    bool removed = false;
  };
  static bool Live(const Entry& e) { return !e.removed && (!e.hasOwner || e.owner) && e.handler; }
  void CopyLive(const Event& o) {
    for (auto& e : o.handlers_)
      if (Live(e)) handlers_.push_back(e);
  }
  void Compact() {
    if (raising_ > 0) return;
    std::erase_if(handlers_, [](const Entry& e) { return !Live(e); });
  }

  std::vector<Entry> handlers_;
  int nextId_ = 1;
  int raising_ = 0;
};

}  // namespace engine
