/*
 * Owns the scene objects and drives their components' hooks from creation to destruction.
 * Activation changes flow through RefreshActivation, which creates, enables or disables
 * components; enabling queues a component for RunPendingStarts, and RunHook reaches only started
 * ones. Destroy marks and queues, DestroyDue runs the destroy hooks, and Compact later frees the
 * objects. Hooks can re-enter these methods, so loops that call them go by index or over a
 * detached list, and removed components leave null slots until compaction.
 */
#include "engine/runtime/object_world.h"

#include <algorithm>

#include "engine/runtime/call_scheduler.h"
#include "engine/runtime/engine_service.h"
#include "engine/runtime/guarded.h"
#include "engine/runtime/log.h"
#include "engine/runtime/routine_runner.h"
#include "engine/runtime/scene_loader.h"
#include "engine/runtime/template.h"

namespace engine {

// ---------------------------------------------------------------- placing objects

GameObject* ObjectWorld::CreateObject(const std::string& name, GameObject* parent, int scene) {
  auto obj = std::make_unique<GameObject>(name);
  GameObject* o = obj.get();
  if (parent) o->transform().SetParent(&parent->transform(), false);
  Adopt(std::move(obj));
  // A child takes its parent's scene; the scene argument counts only for a root.
  ActivateInWorld({o}, parent ? parent->scene_ : scene);
  return o;
}

GameObject* ObjectWorld::Instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent, int scene) {
  SceneLoader::Result r;
  std::string err;
  if (!SceneLoader::BuildTemplate(t, r, err)) {
    Log::Error(err);
    return nullptr;
  }
  GameObject* root = r.roots.front();
  if (parent) root->transform().SetParent(&parent->transform(), false);
  // Placed after the parent link and before activation, so creation and enable hooks already see
  // the final parent, position and rotation.
  root->transform().SetPosition(position);
  root->transform().SetRotation(rotation);
  for (auto& o : r.objects) Adopt(std::move(o));
  ActivateInWorld({root}, parent ? parent->scene_ : scene);
  return root;
}

void ObjectWorld::Adopt(std::unique_ptr<GameObject> obj) {
  // Objects and components draw from the same counter, so their sequence numbers never coincide
  // within one world.
  obj->sequence_ = nextSequence_++;
  objects_.push_back(std::move(obj));
}

void ObjectWorld::ActivateInWorld(const std::vector<GameObject*>& roots, int scene) {
  // Bumped here, in OnActivationChanged, in DestroyNow and in FreeAll: the points where the set of
  // objects a search can return may change.
  ++GameObject::findChanges_;
  std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->inWorld_ = true;
    // The persistent mark is sticky: an object already kept across scene loads does not fall back
    // into an ordinary scene.
    if (o->scene_ != GameObject::kPersistentScene) o->scene_ = scene;
    // Starting from false makes RefreshActivation see a change for each active object, which is
    // what triggers creating its components.
    o->lastActiveInHierarchy_ = false;
    for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
  }
  for (GameObject* root : roots) RefreshActivation(*root);
}

// Marks the whole subtree. DestroySceneObjects tests roots only, so a kept child still goes when
// its root is not kept.
void ObjectWorld::KeepAcrossSceneLoads(GameObject* obj) {
  if (!obj) return;
  std::vector<GameObject*> stack{obj};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->scene_ = GameObject::kPersistentScene;
    for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
  }
}

// ---------------------------------------------------------------- lifecycle

void ObjectWorld::OnActivationChanged(GameObject& obj) {
  ++GameObject::findChanges_;
  RefreshActivation(obj);
}

void ObjectWorld::RefreshActivation(GameObject& obj) {
  if (obj.destroying_) return;
  bool now = obj.activeInHierarchy();
  if (now != obj.lastActiveInHierarchy_) {
    obj.lastActiveInHierarchy_ = now;
    // Index loop: a hook may add components. A hook that flips the object's state again has
    // already brought every component to the new state: stop here.
    for (size_t i = 0; i < obj.components_.size() && obj.lastActiveInHierarchy_ == now; ++i) {
      Component& c = *obj.components_[i];
      if (c.destroying_) continue;
      if (now) {
        if (!c.created_) CreateComponent(c);
        // Both flags are read after CreateComponent because OnCreate may have disabled the
        // component or deactivated its object.
        if (c.enabled_ && obj.lastActiveInHierarchy_) EnableComponent(c);
      } else {
        DisableComponent(c);
        routines_.StopAll(c);
      }
    }
  }
  // This is a copy, since hooks run during the recursion may add or move children and invalidate
  // iterators into the real list.
  auto children = obj.transform().children();
  for (Transform* c : children) RefreshActivation(c->gameObject());
}

void ObjectWorld::OnComponentAttached(Component& c) {
  GameObject& o = *c.owner_;
  // A component added to a destroyed object is never created: it goes with its object.
  if (o.destroying_ || !o.lastActiveInHierarchy_) return;
  CreateComponent(c);
  if (c.enabled_ && o.lastActiveInHierarchy_) EnableComponent(c);
}

void ObjectWorld::OnComponentEnabledChanged(Component& c) {
  // Before creation the flag is merely stored; the creation path reads enabled_ when the object
  // first becomes active.
  if (!c.created_ || c.destroying_ || !c.owner_->lastActiveInHierarchy_) return;
  if (c.enabled_) EnableComponent(c);
  else DisableComponent(c);
}

void ObjectWorld::CreateComponent(Component& c) {
  // The flag and the list entries come before the hook. A refresh re-entered from OnCreate then
  // does not create c twice, and a component that OnCreate adds lands behind c in every list.
  c.created_ = true;
  c.sequence_ = nextSequence_++;
  live_.push_back(&c);
  frameUpdates_.push_back(&c);
  stepUpdates_.push_back(&c);
  Guarded("creation", &c, [&c] { c.OnCreate(); });
}

void ObjectWorld::EnableComponent(Component& c) {
  if (c.enableCalled_) return;
  // enableCalled_ pairs the hooks: OnDisable runs only after an OnEnable, and neither runs twice
  // in a row. It is set first so that a re-entrant call returns early.
  c.enableCalled_ = true;
  // Toggling a component before its start can queue it twice; RunPendingStarts skips the second
  // entry through started_.
  if (!c.started_) pendingStart_.push_back(&c);
  Guarded("enable", &c, [&c] { c.OnEnable(); });
}

void ObjectWorld::DisableComponent(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  Guarded("disable", &c, [&c] { c.OnDisable(); });
}

// ---------------------------------------------------------------- frame phases

void ObjectWorld::RunPendingStarts() {
  // BeforeFirstFrame may enable further components, which start in a later round of this same
  // call. The cap of 16 ends an endless chain; what is left waits in pendingStart_ for the next
  // call.
  for (int round = 0; round < 16 && !pendingStart_.empty(); ++round) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (Component* c : batch) {
      // A component disabled before its turn is dropped here with started_ still false, so its
      // next enable queues it again.
      if (!c || c->started_ || !c->enableCalled_ || c->destroyAsked_) continue;
      c->started_ = true;
      Guarded("before first frame", c, [c] { c->BeforeFirstFrame(); });
    }
  }
}

template <class Call>
void ObjectWorld::RunHook(std::vector<Component*>& list, const char* what, bool Component::*keepsDefault,
                          Call call) {
  size_t n = list.size();  // components created during the loop wait for the next pass
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c || !c->enableCalled_ || !c->started_ || c->destroyAsked_) continue;
    Guarded(what, c, [&] { call(*c); });
    // The hook may have emptied this slot or replaced the list's storage, so it is read again by
    // index. A component whose flag says the hook is the default loses its slot in this list only
    // and stays in live_.
    if (list[i] == c && c->*keepsDefault) {
      list[i] = nullptr;
      updatesDirty_ = true;
    }
  }
}

void ObjectWorld::RunPhysicsStep() {
  RunHook(stepUpdates_, "physics step", &Component::noEveryPhysicsStep_, [](Component& c) { c.EveryPhysicsStep(); });
}

void ObjectWorld::RunEveryFrame() {
  RunHook(frameUpdates_, "frame update", &Component::noEveryFrame_, [](Component& c) { c.EveryFrame(); });
}

void ObjectWorld::NotifyQuit() {
  // The size is read on each turn, so components created by a quit hook are notified too. Disabled
  // and not yet started ones are included.
  for (size_t i = 0; i < live_.size(); ++i)
    if (Component* c = live_[i]; c && !c->destroyAsked_) Guarded("application quit", c, [c] { c->OnApplicationQuit(); });
}

// ---------------------------------------------------------------- destroying

void ObjectWorld::Destroy(GameObject* obj, float delay) {
  if (!obj || obj->destroying_) return;
  // A delayed destroy leaves destroyAsked_ unset, so callbacks go on until it is due. Asked at
  // time 10 with delay 2.5, it is stored as 12.5.
  if (delay > 0) {
    // A holder-less timer: kept here, dropped if the object goes first.
    Ref<GameObject> ref(obj);
    delayedDestroys_.push_back({ref, time_.time + delay});
    return;
  }
  // Asking twice queues the object twice; the destroying_ test in DestroyNow turns the second
  // entry into a no-op.
  pendingDestroy_.emplace_back(obj);
  std::vector<GameObject*> stack{obj};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    // Marking the whole subtree now silences its start, step and frame hooks at once, even for
    // components later in a loop already running.
    for (auto& c : o->components_) c->destroyAsked_ = true;
    for (Transform* ch : o->transform().children()) stack.push_back(&ch->gameObject());
  }
}

void ObjectWorld::Destroy(Component* c) {
  if (!c || c->destroying_) return;
  c->destroyAsked_ = true;
  pendingComponentDestroy_.emplace_back(c);
}

void ObjectWorld::DestroyDue() {
  for (auto& d : delayedDestroys_)
    if (d.first && d.second <= time_.time + kTimeEpsilon) {
      pendingDestroy_.push_back(d.first.get());
      d.first.reset();
    }
  // Removes the entries just moved to pendingDestroy_ as well as those whose target was already
  // freed.
  std::erase_if(delayedDestroys_, [](const auto& d) { return !d.first; });
  // Detached first because OnDestroyed may ask for more component destroys; those wait for the
  // next DestroyDue.
  auto comps = std::move(pendingComponentDestroy_);
  pendingComponentDestroy_.clear();
  for (auto& c : comps)
    if (c) DestroyComponentNow(c.get());
  // Object destroys asked for by destroy hooks are handled in the same call, up to eight rounds;
  // any beyond that stay queued.
  for (int round = 0; round < 8 && !pendingDestroy_.empty(); ++round) {
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& o : objs)
      if (o) DestroyNow(o.get());
  }
}

void ObjectWorld::DestroySceneObjects() {
  // Roots are gathered before any hook runs, because hooks may append to objects_. The pointers
  // stay valid since DestroyNow frees no objects.
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->destroying_ && o->inWorld_ && !o->parentObject() && o->scene_ != GameObject::kPersistentScene)
      roots.push_back(o.get());
  for (GameObject* o : roots) DestroyNow(o);
}

void ObjectWorld::DestroyEverything() {
  // Index loop: a destroy hook may create objects, which are torn down too.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (!o->destroying_ && o->inWorld_ && !o->parentObject()) DestroyNow(o);
  }
}

void ObjectWorld::DestroyNow(GameObject* obj) {
  if (obj->destroying_) return;
  ++GameObject::findChanges_;
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{obj};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    auto& ch = o->transform().children();
    // Pushing children in reverse yields parents first and siblings in order: A with children B
    // and C, and D under B, gives A, B, D, C.
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  // Index loops: hooks may add components.
  for (GameObject* o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i) DisableComponent(*o->components_[i]);
  // A separate pass, so the components present at the start are all disabled before the first
  // OnDestroyed, and that hook can still reach the rest of the subtree.
  for (GameObject* o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->created_ && !c->destroying_) Guarded("destroy", c, [c] { c->OnDestroyed(); });
    }
  for (GameObject* o : subtree) {
    // Services hear of the object while its components still exist and before destroying_ is set
    // on it.
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnObjectDestroyed(*o);
    for (auto& c : o->components_) {
      c->destroying_ = true;
      routines_.StopAll(*c);
      calls_.Cancel(*c);
      ForgetComponent(c.get());
    }
    o->destroying_ = true;
  }
  // Only the top link is cut; links inside the subtree last until Compact drops them.
  obj->CutFromParent();
  liveDirty_ = true;
}

void ObjectWorld::DestroyComponentNow(Component* c) {
  if (c->destroying_) return;
  DisableComponent(*c);
  if (c->created_) Guarded("destroy", c, [c] { c->OnDestroyed(); });
  c->destroying_ = true;
  routines_.StopAll(*c);
  calls_.Cancel(*c);
  ForgetComponent(c);
  auto& list = c->owner_->components_;
  // This frees the component, unlike DestroyNow, which leaves that to Compact. It must follow
  // every step that uses c.
  std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  liveDirty_ = true;
}

// Empties the component's slots; the lists are compacted with the objects.
void ObjectWorld::ForgetComponent(Component* c) {
  // Slots are nulled, not erased, because RunHook may be walking a list by index: erasing slot 2
  // would shift slot 3 into its place and skip that component.
  for (auto* list : {&live_, &frameUpdates_, &stepUpdates_, &pendingStart_})
    std::replace(list->begin(), list->end(), c, static_cast<Component*>(nullptr));
}

void ObjectWorld::EraseEmptyUpdateSlots() {
  std::erase(frameUpdates_, nullptr);
  std::erase(stepUpdates_, nullptr);
  updatesDirty_ = false;
}

// Outside the loop (start-up, tests) nothing iterates the objects: free the destroyed ones
// now, so references to them read as empty at once.
void ObjectWorld::CompactIfIdle() {
  // busy_ is a count, so nested scopes hold off freeing until the outermost one ends.
  if (busy_ == 0) Compact();
}

void ObjectWorld::Compact() {
  if (!liveDirty_) {
    if (updatesDirty_) EraseEmptyUpdateSlots();
    return;
  }
  liveDirty_ = false;
  // A live object put under a destroyed one after its destroy goes with it, rather than
  // keep a link to a freed parent.
  for (bool again = true; again;) {
    // Repeats until a pass destroys nothing, since hooks run by DestroyNow may put further live
    // objects under destroyed ones.
    again = false;
    for (size_t i = 0; i < objects_.size(); ++i) {
      GameObject* o = objects_[i].get();
      if (!o->destroying_) continue;
      for (Transform* ch : std::vector<Transform*>(o->transform().children()))
        if (!ch->gameObject().destroying_) {
          DestroyNow(&ch->gameObject());
          again = true;
        }
    }
  }
  std::erase(live_, nullptr);
  EraseEmptyUpdateSlots();  // removed components' slots and those of hooks found empty alike
  std::erase(pendingStart_, nullptr);
  // Free destroyed objects, children before parents, so transform links stay valid.
  std::vector<std::unique_ptr<GameObject>> dead;
  for (auto& o : objects_)
    if (o->destroying_) dead.push_back(std::move(o));
  std::erase(objects_, nullptr);
  // Links are dropped while all the dead objects are still allocated; freeing starts only after
  // the last one has let go.
  for (auto& o : dead) o->DropLinks();
  dead.clear();
}

void ObjectWorld::FreeAll() {
  ++GameObject::findChanges_;
  // The raw pointer lists go first, so none of them refers to a freed component.
  live_.clear();
  frameUpdates_.clear();
  stepUpdates_.clear();
  pendingStart_.clear();
  // Children first, so no object outlives the transform links it points through.
  while (!objects_.empty()) objects_.pop_back();
}

// ---------------------------------------------------------------- finding

GameObject* ObjectWorld::Find(const std::string& name) const {
  // Searches run in adoption order, so the oldest match wins when names repeat. The inWorld_ test
  // hides objects adopted but not yet activated.
  for (auto& o : objects_)
    if (!o->destroying_ && o->inWorld_ && o->name_ == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* ObjectWorld::FindIncludingInactive(const std::string& name) const {
  for (auto& o : objects_)
    if (!o->destroying_ && o->inWorld_ && o->name_ == name) return o.get();
  return nullptr;
}

GameObject* ObjectWorld::FindWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (!o->destroying_ && o->inWorld_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<std::pair<GameObject*, size_t>> ObjectWorld::FindAllWithTags(const std::vector<std::string>& tags) const {
  std::vector<std::pair<GameObject*, size_t>> out;
  if (tags.empty()) return out;
  for (auto& o : objects_) {
    if (o->destroying_ || !o->inWorld_) continue;
    // With duplicate tags the first index wins: for tags {a, b, a}, an object tagged a reports 0.
    auto it = std::find(tags.begin(), tags.end(), o->tag_);
    if (it != tags.end() && o->activeInHierarchy()) out.emplace_back(o.get(), static_cast<size_t>(it - tags.begin()));
  }
  return out;
}

std::vector<GameObject*> ObjectWorld::FindAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroying_ && o->inWorld_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

}  // namespace engine
