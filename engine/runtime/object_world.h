#pragma once
// The scene objects of one engine and the lifecycle of their components.
// Guarantees: components are called in creation order. A component is created (OnCreate) the
// first time its object is active in the world, enabled (OnEnable) whenever it is enabled with
// its object active and disabled (OnDisable) on the way back, and has BeforeFirstFrame before
// its first frame or physics step. From the moment its destroy (or its object's) is asked for
// it gets no further callback; the destroy itself happens at the end of the frame, children
// with their parent: OnDisable, OnDestroyed, then its routines and calls are stopped. An
// object going inactive stops its components' routines. Destroyed objects are freed only
// outside any loop over them (see BusyScope), so a pointer taken during a frame stays valid
// until the frame ends; outside frames they are freed at once.
// Assumes: hooks run on the frame thread; the routine runner, the call scheduler and the
// services outlive it.
// How: `objects_` owns the objects in creation order; `live_` lists created components in
// creation order, a destroyed one leaving a null slot until the end of the frame, so each
// per-frame loop is one pass over a flat array that components created during it do not
// reach; `frameUpdates_` and `stepUpdates_` are the same list less the components found to
// keep the default (empty) frame or step hook, so those loops skip them; destroys asked for
// are queued and done by DestroyDue(); newly enabled components wait in `pendingStart_` for
// their first frame.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/game_object.h"
#include "engine/runtime/object.h"
#include "engine/runtime/time.h"

namespace engine {

class CallScheduler;
class EngineService;
class RoutineRunner;
class Template;

class ObjectWorld {
 public:
  ObjectWorld(const TimeState& time, RoutineRunner& routines, CallScheduler& calls,
              const std::vector<std::unique_ptr<EngineService>>& services)
      : time_(time), routines_(routines), calls_(calls), services_(services) {}
  ObjectWorld(const ObjectWorld&) = delete;
  ObjectWorld& operator=(const ObjectWorld&) = delete;

  // Marks a section that must not free destroyed objects (a frame, a scene swap), even if it
  // ends by an exception.
  class BusyScope {
   public:
    explicit BusyScope(ObjectWorld& w) : w_(w) { ++w_.busy_; }
    ~BusyScope() { --w_.busy_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    ObjectWorld& w_;
  };

  // A root goes into `scene`, a child into its parent's scene.
  GameObject* CreateObject(const std::string& name, GameObject* parent, int scene);
  GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent, int scene);
  void Adopt(std::unique_ptr<GameObject> obj);
  // Every object under `roots` is in the world (findable) before the first creation hook runs.
  void ActivateInWorld(const std::vector<GameObject*>& roots, int scene);
  void OnActivationChanged(GameObject& obj);
  void OnComponentAttached(Component& c);
  void OnComponentEnabledChanged(Component& c);

  void Destroy(GameObject* obj, float delay);
  void Destroy(Component* c);
  void KeepAcrossSceneLoads(GameObject* obj);

  GameObject* Find(const std::string& name) const;  // active objects only
  GameObject* FindIncludingInactive(const std::string& name) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
  // Each active object whose tag is in `tags`, once, with the index of the first tag it has;
  // one pass over the world for a list of tags asked every frame.
  std::vector<std::pair<GameObject*, size_t>> FindAllWithTags(const std::vector<std::string>& tags) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& o : objects_)
      if (!o->destroying_ && o->inWorld_ && (includeInactive || o->activeInHierarchy()))
        for (auto* c : o->GetComponents<T>()) out.push_back(c);
    return out;
  }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // ---- frame phases
  void RunPendingStarts();
  void RunPhysicsStep();
  void RunEveryFrame();
  void NotifyQuit();
  // End of frame: delayed destroys that came due, then removed components, then objects.
  void DestroyDue();
  // Every root not kept across scene loads (a scene swap).
  void DestroySceneObjects();
  // Every root (engine teardown; objects that hooks create meanwhile go too).
  void DestroyEverything();
  // Frees destroyed objects; CompactIfIdle only outside a busy section.
  void Compact();
  void CompactIfIdle();
  // Frees every object without hooks (after DestroyEverything).
  void FreeAll();

 private:
  // One frame hook over one list, in order; a component found to keep the default hook
  // leaves the list.
  template <class Call>
  void RunHook(std::vector<Component*>& list, const char* what, bool Component::*keepsDefault, Call call);
  void DestroyNow(GameObject* obj);
  void DestroyComponentNow(Component* c);
  void RefreshActivation(GameObject& obj);
  void CreateComponent(Component& c);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void ForgetComponent(Component* c);
  void EraseEmptyUpdateSlots();

  const TimeState& time_;
  RoutineRunner& routines_;
  CallScheduler& calls_;
  const std::vector<std::unique_ptr<EngineService>>& services_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> live_;  // created components, creation order; nullptr = removed
  // Created components whose frame (step) hook may do something, creation order; nullptr = removed.
  std::vector<Component*> frameUpdates_;
  std::vector<Component*> stepUpdates_;
  std::vector<Component*> pendingStart_;
  // Weak: a destroy asked for from a hook during an unload may outlive its target.
  std::vector<Ref<GameObject>> pendingDestroy_;
  std::vector<std::pair<Ref<GameObject>, double>> delayedDestroys_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  long nextSequence_ = 1;
  bool liveDirty_ = false;
  bool updatesDirty_ = false;  // a slot of frameUpdates_ or stepUpdates_ was emptied
  int busy_ = 0;  // inside a frame or a scene swap: destroyed objects are freed later
};

}  // namespace engine
