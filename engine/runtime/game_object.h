#pragma once
// A scene object: name, tag, layer, own and in-hierarchy active flags, a transform and an
// ordered list of components. Objects are owned by the engine; hold them through Ref<>.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"
#include "engine/runtime/transform.h"

namespace engine {

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) {
    tag_ = std::move(t);
    ++findChanges_;
  }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l) {
    layer_ = l;
    transform_.Changed();  // what keeps colliders up to date looks for stamped transforms
  }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool on);

  // Scene the object belongs to; kPersistentScene for objects that survive loads.
  static constexpr int kPersistentScene = -1;
  int scene() const { return scene_; }
  // For objects being built (scene loading): survive scene loads once placed in the world.
  void MarkSurvivesLoads() { scene_ = kPersistentScene; }
  bool inWorld() const { return inWorld_; }
  bool destroyed() const { return destroying_; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    Attach(std::move(c), TypeOf<T>());
    return raw;
  }
  Component* AddComponent(std::unique_ptr<Component> c, const TypeInfo* type);

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Self first, then the nearest ancestor that has one. Inactive objects are searched too
  // unless `includeInactive` is false (callers such as a collider finding its body rely on
  // the search working while their object is being deactivated).
  template <class T>
  T* GetComponentInParent(bool includeInactive = true) const {
    for (const GameObject* o = this; o; o = o->parentObject())
      if (includeInactive || o->activeInHierarchy())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // Self and descendants, depth first, in child order.
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    auto v = GetComponentsInChildren<T>(includeInactive);
    return v.empty() ? nullptr : v.front();
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  GameObject* parentObject() const {
    return transform_.parent() ? &transform_.parent()->gameObject() : nullptr;
  }

  // Called by Transform after re-parenting: active state may have changed.
  void OnParentChanged();

  // Grows whenever what a search of the objects by tag finds may have changed (a tag set, an
  // object entering a world, going active or inactive, re-parented or destroyed), so that a
  // search asked every frame can be kept while it stays the same.
  static uint64_t findChangeCount() { return findChanges_; }

 private:
  friend class ObjectWorld;
  template <class T>
  static const TypeInfo* TypeOf();
  void Attach(std::unique_ptr<Component> c, const TypeInfo* type);
  // Transform links undone without the re-parenting hooks, for objects being destroyed: out
  // of the parent's children, and, just before the object is freed, every link.
  void CutFromParent();
  void DropLinks();
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (!c->destroying_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* ch : transform_.children()) ch->gameObject().CollectInChildren<T>(out, includeInactive);
  }

  inline static uint64_t findChanges_ = 0;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool lastActiveInHierarchy_ = false;  // what the components were last told
  bool inWorld_ = false;                // false while a scene or template is being built
  bool destroying_ = false;
  int scene_ = 0;
  long sequence_ = 0;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/runtime/type_registry.h"

template <class T>
const engine::TypeInfo* engine::GameObject::TypeOf() {
  return engine::TypeRegistry::Get().Find(typeid(T));
}

#include "engine/runtime/ref_codec.h"
