#include "engine/physics/physics_world.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/project_settings.h"

namespace engine {

struct PhysicsWorld::Impl {};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) { collides_.fill(0xffffffffu); }
PhysicsWorld::~PhysicsWorld() = default;
void PhysicsWorld::PhysicsStep(float) {}
void PhysicsWorld::OnObjectDestroyed(GameObject&) {}
bool PhysicsWorld::Raycast(Vec3, Vec3, RaycastHit&, float, LayerMask, QueryTriggers) { return false; }
std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3, Vec3, float, LayerMask, QueryTriggers) { return {}; }
std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3, float, LayerMask, QueryTriggers) { return {}; }
bool PhysicsWorld::RaycastGeneral(Vec3, Vec3, RaycastHit&, float, LayerMask, QueryTriggers) { return false; }
bool PhysicsWorld::CapsuleSweep(Vec3, float, float, Vec3, int, const Collider*, RaycastHit&) { return false; }
void PhysicsWorld::SetGravity(Vec3 g) { gravity_ = g; }
void PhysicsWorld::IgnoreLayerCollision(int, int, bool) {}
bool PhysicsWorld::LayersCollide(int, int) const { return true; }
void PhysicsWorld::SyncTransforms() {}
void PhysicsWorld::Add(Collider&) {}
void PhysicsWorld::Remove(Collider&) {}
void PhysicsWorld::Add(Rigidbody&) {}
void PhysicsWorld::Remove(Rigidbody&) {}
void PhysicsWorld::Add(FixedJoint&) {}
void PhysicsWorld::Remove(FixedJoint&) {}
void PhysicsWorld::Reconnect(FixedJoint&) {}

// ---- temporary bodies until the world lands
Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
Transform& RaycastHit::transform() const { return collider->transform(); }
void Collider::SetTrigger(bool on) { isTrigger = on; }
void Collider::SetCenter(Vec3 c) { center = c; }
Bounds Collider::bounds() const { return {transform().position(), {}}; }
Vec3 Collider::ClosestPointOnBounds(Vec3 p) const { return bounds().ClosestPoint(p); }
Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }
Vec3 Collider::worldCenter() const { return transform().position(); }
void Collider::OnEnable() {}
void Collider::OnDisable() {}
Collider::~Collider() = default;
void Collider::Touch() {}
void BoxCollider::SetSize(Vec3 s) { size = s; }
void SphereCollider::SetRadius(float r) { radius = r; }
void CapsuleCollider::SetRadius(float r) { radius = r; }
void CapsuleCollider::SetHeight(float h) { height = h; }
Vec3 CharacterController::Move(Vec3 m) { transform().SetPosition(transform().position() + m); return m; }
bool Bounds::Contains(Vec3) const { return false; }
bool Bounds::Intersects(const Bounds&) const { return false; }
Vec3 Bounds::ClosestPoint(Vec3 p) const { return p; }
void Rigidbody::SetKinematic(bool on) { isKinematic = on; }
void Rigidbody::SetMass(float m) { mass = m; }
void Rigidbody::SetUseGravity(bool on) { useGravity = on; }
Vec3 Rigidbody::velocity() const { return {}; }
void Rigidbody::SetVelocity(Vec3) {}
Vec3 Rigidbody::angularVelocity() const { return {}; }
void Rigidbody::SetAngularVelocity(Vec3) {}
Vec3 Rigidbody::position() const { return transform().position(); }
Quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::AddForce(Vec3, ForceMode) {}
void Rigidbody::AddForceAtPosition(Vec3, Vec3, ForceMode) {}
void Rigidbody::AddTorque(Vec3, ForceMode) {}
void Rigidbody::AddExplosionForce(float, Vec3, float, float, ForceMode) {}
void Rigidbody::MovePosition(Vec3 p) { transform().SetPosition(p); }
void Rigidbody::MoveRotation(Quat q) { transform().SetRotation(q); }
void Rigidbody::OnEnable() {}
void Rigidbody::OnDisable() {}
Rigidbody::~Rigidbody() = default;
void FixedJoint::SetConnectedBody(Rigidbody* b) { connectedBody = b; }
void FixedJoint::OnEnable() {}
void FixedJoint::OnDisable() {}
FixedJoint::~FixedJoint() = default;

bool Physics::Raycast(Vec3 o, Vec3 d, RaycastHit& h, float m, LayerMask k, QueryTriggers t) {
  return Engine::Current().Service<PhysicsWorld>().Raycast(o, d, h, m, k, t);
}
bool Physics::Raycast(Vec3 o, Vec3 d, float m, LayerMask k, QueryTriggers t) {
  RaycastHit h;
  return Raycast(o, d, h, m, k, t);
}
std::vector<RaycastHit> Physics::RaycastAll(Vec3 o, Vec3 d, float m, LayerMask k, QueryTriggers t) {
  return Engine::Current().Service<PhysicsWorld>().RaycastAll(o, d, m, k, t);
}
std::vector<Collider*> Physics::OverlapSphere(Vec3 c, float r, LayerMask k, QueryTriggers t) {
  return Engine::Current().Service<PhysicsWorld>().OverlapSphere(c, r, k, t);
}
bool Physics::queriesHitTriggers() { return Engine::Current().Service<PhysicsWorld>().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool on) { Engine::Current().Service<PhysicsWorld>().SetQueriesHitTriggers(on); }
int Physics::NameToLayer(const std::string& n) { return ProjectSettings::Get().LayerIndex(n); }
const std::string& Physics::LayerToName(int l) { return ProjectSettings::Get().LayerName(l); }
LayerMask Physics::GetMask(std::initializer_list<std::string>) { return {}; }
Vec3 Physics::gravity() { return Engine::Current().Service<PhysicsWorld>().gravity(); }
void Physics::SetGravity(Vec3 g) { Engine::Current().Service<PhysicsWorld>().SetGravity(g); }
void Physics::IgnoreLayerCollision(int a, int b, bool i) { Engine::Current().Service<PhysicsWorld>().IgnoreLayerCollision(a, b, i); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !Engine::Current().Service<PhysicsWorld>().LayersCollide(a, b); }
void Physics::SyncTransforms() { Engine::Current().Service<PhysicsWorld>().SyncTransforms(); }

template <class C>
static void ColliderFields(TypeBuilder<C>& t) {
  bool C::*trigger = &C::isTrigger;
  Vec3 C::*center = &C::center;
  t.Field("isTrigger", trigger).Field("center", center);
}
ENGINE_COMPONENT(BoxCollider) { ColliderFields(t); t.Field("size", &BoxCollider::size); }
ENGINE_COMPONENT(SphereCollider) { ColliderFields(t); t.Field("radius", &SphereCollider::radius); }
ENGINE_COMPONENT(CapsuleCollider) {
  ColliderFields(t);
  t.Field("radius", &CapsuleCollider::radius).Field("height", &CapsuleCollider::height).Field("direction", &CapsuleCollider::direction);
}
ENGINE_COMPONENT(CharacterController) {
  ColliderFields(t);
  t.Field("radius", &CharacterController::radius).Field("height", &CharacterController::height)
      .Field("skinWidth", &CharacterController::skinWidth).Field("slopeLimit", &CharacterController::slopeLimit)
      .Field("minMoveDistance", &CharacterController::minMoveDistance);
}
ENGINE_COMPONENT(Rigidbody) {
  t.Field("mass", &Rigidbody::mass).Field("drag", &Rigidbody::drag).Field("angularDrag", &Rigidbody::angularDrag)
      .Field("isKinematic", &Rigidbody::isKinematic).Field("useGravity", &Rigidbody::useGravity);
}
ENGINE_COMPONENT(FixedJoint) { t.Field("connectedBody", &FixedJoint::connectedBody); }

}  // namespace engine
