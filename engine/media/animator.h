#pragma once
// Animator stand-in: keeps the parameters, triggers, inverse-kinematics goals and state
// restarts that game code sets, records every call for tests and the desktop, runs the state
// graph of its `controller` (when it has one) and the IK pass.
//
// State graph: each animation phase first takes at most one transition of the controller
// (consuming the trigger it names), then advances the state's time, then poses the rig: every
// bone a clip of the controller names is put back to its rest pose and the current state's
// curves are applied on top (each bone's pose is worked out first and set once, and only
// where it differs, so a bone that keeps its pose is not stamped as moved). Bones are
// bound, and their rest pose taken, on the first phase; each clip's curves find their bones
// through a list made the first time the clip plays. A disabled animator is skipped by the
// phase, so it poses nothing: a ragdoll's bodies keep the pose physics gives them.
//
// IK pass: in the engine's animation phase, every enabled animator on an active object (in
// creation order) calls OnAnimatorIK(layer) for each layer 0..layerCount-1 on the enabled
// components of its own object, in component order. Goals keep the last value set.
// Without a controller triggers stay set until ResetTrigger; with one, the transition that
// uses a trigger consumes it.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/media/animator_controller.h"
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/math.h"

namespace engine {

enum class LimbGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

struct AnimatorStateInfo {
  int shortNameHash = 0;
  int fullPathHash = 0;
  float normalizedTime = 0;
};

class Animator : public Component {
 public:
  // One recorded call.
  struct Call {
    enum class Kind { SetBool, SetTrigger, ResetTrigger, Play };
    Kind kind;
    int hash = 0;         // parameter or state
    bool value = false;   // SetBool
    int layer = 0;        // Play
    float normalizedTime = 0;  // Play
    long frame = 0;
  };
  struct GoalState {
    Vec3 position;
    Quat rotation;
    float positionWeight = 0;
    float rotationWeight = 0;
  };

  // Stable hash of a parameter or state name (32-bit FNV-1a); the name is remembered for
  // HashName.
  static int ParameterId(std::string_view name);
  // The name that gave `hash`, or "#<hash>" when unknown.
  static std::string HashName(int hash);

  // ---- settings
  std::shared_ptr<AnimatorController> controller;  // optional state graph
  std::string defaultState = "Idle";  // state the animator starts in (layer 0); with a
                                      // controller that lacks it, the controller's first state
  float speed = 1;
  float stateLength = 1;              // seconds per pass of a state, for normalizedTime
  int layerCount = 1;
  bool ikPass = true;

  // ---- parameters
  void SetBool(int hash, bool value);
  void SetBool(std::string_view name, bool value) { SetBool(ParameterId(name), value); }
  bool GetBool(int hash) const;
  void SetTrigger(int hash);
  void SetTrigger(std::string_view name) { SetTrigger(ParameterId(name)); }
  void ResetTrigger(int hash);
  void ResetTrigger(std::string_view name) { ResetTrigger(ParameterId(name)); }
  bool IsTriggerSet(int hash) const;
  const std::map<int, bool>& bools() const { return bools_; }

  // ---- states. A normalizedTime below 0 keeps the current time.
  void Play(int stateHash, int layer = -1, float normalizedTime = -1);
  void Play(std::string_view state, int layer = -1, float normalizedTime = -1) {
    Play(ParameterId(state), layer, normalizedTime);
  }
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

  // ---- inverse kinematics (meant for OnAnimatorIK)
  void SetIKPosition(LimbGoal goal, Vec3 position);
  void SetIKPositionWeight(LimbGoal goal, float weight);
  void SetIKRotation(LimbGoal goal, Quat rotation);
  void SetIKRotationWeight(LimbGoal goal, float weight);
  Vec3 GetIKPosition(LimbGoal goal) const { return goals_[Index(goal)].position; }
  float GetIKPositionWeight(LimbGoal goal) const { return goals_[Index(goal)].positionWeight; }
  const GoalState& ikGoal(LimbGoal goal) const { return goals_[Index(goal)]; }

  // ---- record
  const std::vector<Call>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  int ikPassCount() const { return ikPassCount_; }

  // The bone at `path` below this animator's object, as posed by the clips; null when absent.
  GameObject* Bone(const std::string& path);

  // Called by the animation phase: takes a transition, advances state time, poses the rig,
  // then runs the IK pass.
  void Animate(float dt);
  long order() const { return order_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct BoundBone {
    Ref<GameObject> object;
    Vec3 restPosition;
    Quat restRotation;
    Vec3 posedPosition;  // this phase's pose, worked out before it is set
    Quat posedRotation;
  };
  static int Index(LimbGoal g) { return static_cast<int>(g); }
  void TakeTransition();
  void PoseRig();
  BoundBone* Bind(const std::string& path);
  // The bound bone of each of `clip`'s curves (null where the bone is absent), bound once.
  const std::vector<BoundBone*>& CurveBones(const AnimationClip& clip);
  void Ensure();
  void Record(Call c);
  std::map<int, bool> bools_;
  std::map<int, bool> triggers_;
  std::vector<AnimatorStateInfo> states_;
  GoalState goals_[4];
  std::vector<Call> calls_;
  std::map<std::string, BoundBone> bones_;
  // Per clip played, its curves' bones; for the controller they were bound under.
  std::vector<std::pair<const AnimationClip*, std::vector<BoundBone*>>> curveBones_;
  const AnimatorController* curveBonesFor_ = nullptr;
  int ikPassCount_ = 0;
  long order_ = 0;
};

}  // namespace engine
