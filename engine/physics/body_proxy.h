#pragma once
// The world's record of one rigid body: its Bullet body, the compound shape built from
// its colliders, and the pose last exchanged with its transform (a different transform
// pose at the next update means game code moved the body).
#include <limits>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/runtime/math.h"

namespace engine {

class Rigidbody;
class Transform;
struct ColliderProxy;

struct BodyProxy {
  Rigidbody* rb = nullptr;
  const Transform* transform = nullptr;  // the body's, kept at hand for the stamp checks
  long order = 0;
  int depth = 0;  // in the object hierarchy: parents write their pose back first
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btEmptyShape> empty;  // stands in while the body has no collider
  std::unique_ptr<btDefaultMotionState> motion;  // attached to the body while it is kinematic
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderProxy*> children;  // in compound child order
  bool kinematic = false;
  bool gravity = true;
  float mass = 1;
  // As last given to Bullet; kUnset (unequal to every value) until then.
  static constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();
  float drag = kUnset, angularDrag = kUnset;
  float sleepVelocity = kUnset, sleepAngularVelocity = kUnset;
  int layer = 0;
  bool inWorld = false;
  bool rebuild = true;   // settings to apply
  bool reshape = true;   // colliders came, went or changed size: make the compound again
  Vec3 pose;
  Quat poseRotation;
};

}  // namespace engine
