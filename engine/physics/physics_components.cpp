// Registers the physics components, so scenes can declare them with their settings.
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/type_registry.h"

namespace engine {

namespace {
template <class C>
void ColliderFields(TypeBuilder<C>& t) {
  bool C::*trigger = &C::isTrigger;
  Vec3 C::*center = &C::center;
  t.Field("isTrigger", trigger).Field("center", center);
}
}  // namespace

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

ENGINE_COMPONENT(CharacterController) {
  ColliderFields(t);
  t.Field("radius", &CharacterController::radius)
      .Field("height", &CharacterController::height)
      .Field("skinWidth", &CharacterController::skinWidth)
      .Field("slopeLimit", &CharacterController::slopeLimit)
      .Field("minMoveDistance", &CharacterController::minMoveDistance);
}

ENGINE_COMPONENT(Rigidbody) {
  t.Field("mass", &Rigidbody::mass)
      .Field("drag", &Rigidbody::drag)
      .Field("angularDrag", &Rigidbody::angularDrag)
      .Field("isKinematic", &Rigidbody::isKinematic)
      .Field("useGravity", &Rigidbody::useGravity);
}

ENGINE_COMPONENT(FixedJoint) { t.Field("connectedBody", &FixedJoint::connectedBody); }

}  // namespace engine
