#pragma once
// The world's record of one joint and its Bullet constraint, if made.
#include <memory>

#include <btBulletDynamicsCommon.h>

namespace engine {

class Joint;
struct BodyProxy;

struct JointProxy {
  Joint* joint = nullptr;
  std::unique_ptr<btTypedConstraint> constraint;
  BodyProxy* a = nullptr;
  BodyProxy* b = nullptr;  // null: held to the world
  bool stale = true;       // to be (re)made at the next update
};

}  // namespace engine
