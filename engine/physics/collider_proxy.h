#pragma once
// The world's record of one collider: its shape as it stood at the last update, its
// Bullet shape and either its own Bullet object (static colliders and triggers) or its
// place in a body's compound shape.
#include <cstdint>
#include <memory>

#include <btBulletCollisionCommon.h>

#include "engine/physics/bounds.h"
#include "engine/physics/pose_watch.h"
#include "engine/physics/world_shape.h"

namespace engine {

class Collider;
class Transform;
class Rigidbody;
struct BodyProxy;

struct ColliderProxy {
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's, kept at hand for the stamp checks
  long order = 0;
  WorldShape shape;
  Bounds aabb;
  int layer = 0;
  bool trigger = false;
  bool active = true;  // enabled and in the world

  std::unique_ptr<btCollisionShape> btShape;
  WorldShape btDims;  // dimensions btShape was built with
  std::unique_ptr<btCollisionObject> object;  // set when the collider stands alone
  BodyProxy* body = nullptr;                  // set when it is part of a body
  int childIndex = -1;
  Rigidbody* attached = nullptr;  // the body it moves with, as last worked out
  int treeLeaf = -1;       // the ray tree's leaf holding it
  int row = -1;            // its place among the trigger pass's boxes
  bool treeMoved = false;  // its box changed since the tree last followed
  bool bulletBoxStale = false;  // its Bullet object's box lags its pose
  bool current = false;  // `shape` was worked out from `watch` and `fields`
  PoseWatch watch;
  // The trigger flag, centre and dimension fields word for word as the last update found
  // them, and where the dimension fields lie.
  uint32_t fields[7] = {};
  const void* dimensionAt[3] = {};
  int dimensionCount = 0;
};

}  // namespace engine
