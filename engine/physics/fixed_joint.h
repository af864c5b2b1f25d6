#pragma once
// Holds the body on this object fixed to `connectedBody` (or to its place in the world when
// there is none) at the relative pose they have when the joint is made: when the joint's
// object joins the world, and again each time the connected body is set.
// The joined bodies do not collide with each other.
#include "engine/runtime/component.h"
#include "engine/runtime/object.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct JointProxy;

class FixedJoint : public Component {
 public:
  Ref<Rigidbody> connectedBody;

  void SetConnectedBody(Rigidbody* body);

  void OnEnable() override;
  void OnDisable() override;
  ~FixedJoint() override;

 private:
  friend class PhysicsWorld;
  JointProxy* proxy_ = nullptr;
};

}  // namespace engine
