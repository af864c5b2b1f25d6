#include "engine/runtime/game_object.h"

#include "engine/runtime/engine.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

// Components go first, newest first; transform links are undone (DropLinks) before this.
GameObject::~GameObject() {
  while (!components_.empty()) components_.pop_back();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parentObject())
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  // Searches see objects in a world only; the world counts the change (OnActivationChanged),
  // and an object being built is counted as it enters one.
  if (!inWorld_) return;
  Engine& e = Engine::Current();
  e.trace().Emit(on ? "shown" : "hidden", [&](nlohmann::json& j) { j["object"] = name_; });
  e.OnActivationChanged(*this);
}

void GameObject::OnParentChanged() {
  if (inWorld_) Engine::Current().OnActivationChanged(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c, const TypeInfo* type) {
  Component* raw = c.get();
  Attach(std::move(c), type);
  return raw;
}

void GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo* type) {
  c->owner_ = this;
  c->type_ = type;
  components_.push_back(std::move(c));
  if (inWorld_) Engine::Current().OnComponentAttached(*components_.back());
}

void GameObject::CutFromParent() {
  if (Transform* p = transform_.parent_) std::erase(p->children_, &transform_);
  transform_.parent_ = nullptr;
  transform_.Changed();  // the world poses kept below it no longer hold
}

void GameObject::DropLinks() {
  transform_.children_.clear();
  transform_.parent_ = nullptr;
}

}  // namespace engine
