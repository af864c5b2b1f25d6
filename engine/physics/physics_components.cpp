// Registers the physics components, so scenes can declare them with their settings.
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/type_registry.h"

namespace engine {

namespace {
template <class C>
void ColliderFields(TypeBuilder<C>& t) {
  // &C::isTrigger on an inherited member has the type of a pointer into the base class. The typed
  // variable converts it to a pointer into C, so Field gets a member of the class being
  // registered.
  bool C::*trigger = &C::isTrigger;
  Vec3 C::*center = &C::center;
  // These are plain members with no setter to call: the world finds a change by comparing them
  // with its last copy when it syncs.
  t.Field("isTrigger", trigger).Field("center", center);
}

template <class J>
void JointFields(TypeBuilder<J>& t) {
  // Converted from Joint's members to J's, for the same reason as in ColliderFields.
  Ref<Rigidbody> J::*connected = &J::connectedBody;
  Vec3 J::*anchor = &J::anchor;
  Vec3 J::*axis = &J::axis;
  Vec3 J::*secondary = &J::secondaryAxis;
  bool J::*autoConnected = &J::autoConfigureConnectedAnchor;
  Vec3 J::*connectedAnchor = &J::connectedAnchor;
  bool J::*collide = &J::enableCollision;
  // Storing into these members tells the world nothing, unlike Joint's setters, so they should
  // hold their values before the joint is made.
  t.Field("connectedBody", connected)
      .Field("anchor", anchor)
      .Field("axis", axis)
      .Field("secondaryAxis", secondary)
      .Field("autoConfigureConnectedAnchor", autoConnected)
      .Field("connectedAnchor", connectedAnchor)
      .Field("enableCollision", collide);
}
}  // namespace

// The macro supplies `t`, the builder that the shared helper and the calls after it both add to.
ENGINE_COMPONENT(BoxCollider) {
  ColliderFields(t);
  t.Field("size", &BoxCollider::size);
}

ENGINE_COMPONENT(SphereCollider) {
  ColliderFields(t);
  t.Field("radius", &SphereCollider::radius);
}

ENGINE_COMPONENT(CapsuleCollider) {
  ColliderFields(t);
  t.Field("radius", &CapsuleCollider::radius)
      .Field("height", &CapsuleCollider::height)
      .Field("direction", &CapsuleCollider::direction);
}

// Registered with the collider fields too, since it has the same trigger flag and centre as the
// shapes above.
ENGINE_COMPONENT(CharacterController) {
  ColliderFields(t);
  t.Field("radius", &CharacterController::radius)
      .Field("height", &CharacterController::height)
      .Field("skinWidth", &CharacterController::skinWidth)
      .Field("slopeLimit", &CharacterController::slopeLimit)
      .Field("minMoveDistance", &CharacterController::minMoveDistance);
}

// A later change to mass, isKinematic or useGravity makes the world rebuild the body, while drag
// and sleep values are set on it in place.
ENGINE_COMPONENT(Rigidbody) {
  t.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity)
      .Field("sleepVelocity", &Rigidbody::sleepVelocity)
      .Field("sleepAngularVelocity", &Rigidbody::sleepAngularVelocity);
}

ENGINE_COMPONENT(FixedJoint) { JointFields(t); }

// The angles are in degrees and bind only while useLimits is set.
ENGINE_COMPONENT(HingeJoint) {
  JointFields(t);
  t.Field("useLimits", &HingeJoint::useLimits)
      .Field("minAngle", &HingeJoint::minAngle)
      .Field("maxAngle", &HingeJoint::maxAngle);
}

ENGINE_COMPONENT(ConeTwistJoint) {
  JointFields(t);
  t.Field("swingLimit1", &ConeTwistJoint::swingLimit1)
      .Field("swingLimit2", &ConeTwistJoint::swingLimit2)
      .Field("twistLimit", &ConeTwistJoint::twistLimit);
}

}  // namespace engine
