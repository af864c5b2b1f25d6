#pragma once
// A behaviour attached to a scene object. The engine calls the virtual hooks below in the
// frame order described in engine.h; every call is guarded, so an exception thrown in a hook
// is logged as an error and ends that hook only.
#include <functional>
#include <string>

#include "engine/runtime/object.h"
#include "engine/runtime/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct TypeInfo;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  // BeforeFirstFrame has run: the component has begun its first frame.
  bool started() const { return started_; }
  void SetEnabled(bool on);
  // Enabled, its object active in the hierarchy, and no destroy asked for.
  bool enabledAndActive() const;
  // Destroyed, or its destroy (or its object's) asked for: no callback reaches it any more.
  bool destroyed() const { return destroying_ || destroyAsked_; }

  // The registered type of this component (set when created through the registry or AddComponent).
  const TypeInfo* type() const { return type_; }

  // Routines owned by this component; stopped when it is destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // Scheduled calls. Calls by name go through the type registry's operations.
  void CallLater(const std::string& operation, float delay);
  void CallRepeating(const std::string& operation, float firstDelay, float every);
  void Schedule(std::function<void()> call, float delay, float every = -1);
  void CancelCalls();

  // OnAnimatorIK is the default, which does nothing: an animator need not call it again.
  bool skipsAnimatorIK() const { return noAnimatorIK_; }

  // Lifecycle hooks.
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void BeforeFirstFrame() {}
  // The defaults of EveryFrame, EveryPhysicsStep and OnAnimatorIK tell the engine the
  // component has nothing to do each frame, step or IK pass, and it stops calling them;
  // components that override them are called as long as they live.
  virtual void EveryFrame() { noEveryFrame_ = true; }
  virtual void EveryPhysicsStep() { noEveryPhysicsStep_ = true; }
  virtual void OnTriggerContact(Collider& /*other*/) {}
  virtual void OnAnimatorIK(int /*layer*/) { noAnimatorIK_ = true; }
  virtual void OnOverlay() {}
  virtual void OnApplicationQuit() {}
  virtual void OnDestroyed() {}

 private:
  friend class GameObject;
  friend class ObjectWorld;
  friend class RoutineRunner;
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;      // OnCreate has run
  bool started_ = false;      // BeforeFirstFrame has run
  bool enableCalled_ = false; // OnEnable has run without a matching OnDisable
  bool destroying_ = false;
  bool destroyAsked_ = false; // destroy asked for, done at the end of the frame
  bool noEveryFrame_ = false;        // EveryFrame is the default: no need to call it
  bool noEveryPhysicsStep_ = false;  // the same for EveryPhysicsStep
  bool noAnimatorIK_ = false;        // and for OnAnimatorIK
  long sequence_ = 0;         // creation order, for deterministic iteration
};

}  // namespace engine
