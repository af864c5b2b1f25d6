#pragma once
// Base of everything a reference can point at (scene objects and components), and `Ref<T>`,
// the weak reference that reads as empty once its target is destroyed.
// How: each object owns a shared anchor holding its address; the destructor clears it.
// A Ref keeps the anchor alive, never the object, so it can never dangle.
#include <memory>

namespace engine {

class Object {
 public:
  struct Anchor {
    Object* target;
  };
  Object() : anchor_(std::make_shared<Anchor>(Anchor{this})) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { anchor_->target = nullptr; }

  const std::shared_ptr<Anchor>& anchor() const { return anchor_; }

 private:
  std::shared_ptr<Anchor> anchor_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {
    if (p) anchor_ = static_cast<const Object*>(p)->anchor();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : Ref(o.get()) {}

  T* get() const { return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { anchor_.reset(); }

 private:
  std::shared_ptr<Object::Anchor> anchor_;
};

}  // namespace engine
