/*
 * Carries settings, velocities and pushes from the component to its record in the physics world,
 * and reads motion back from it. The setters and calls that change or read motion go through
 * Live(), which first lets the world apply waiting changes, so they act on an up-to-date Bullet
 * body. With no record, velocities fall back to the stored fields, poses fall back to the
 * transform, and pushes do nothing. OnEnable and OnDisable bring the body into the world and take
 * it out.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/physics/body_proxy.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"

namespace engine {

namespace {
PhysicsWorld* WorldOrNull() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->FindService<PhysicsWorld>() : nullptr;
}
}  // namespace

BodyProxy* Rigidbody::Live() const {
  // Applying changes can affect the record itself, so proxy_ is read again for the return rather
  // than kept from before the call.
  if (proxy_ && proxy_->rebuild)
    if (auto* w = WorldOrNull()) w->ApplyPendingChanges();
  return proxy_;
}

void Rigidbody::SetKinematic(bool on) {
  // The field is set before Refresh, which is handed only the body and so has to find the new
  // value there. Without a world the field simply waits until the body is added.
  isKinematic = on;
  if (auto* w = WorldOrNull()) w->Refresh(*this);
}

void Rigidbody::SetMass(float m) {
  mass = m;
  if (auto* w = WorldOrNull()) w->Refresh(*this);
}

void Rigidbody::SetUseGravity(bool on) {
  useGravity = on;
  if (auto* w = WorldOrNull()) w->Refresh(*this);
}

Vec3 Rigidbody::velocity() const {
  BodyProxy* p = Live();
  if (!p) return velocity_;
  return p->kinematic ? Vec3{} : FromBt(p->body->getLinearVelocity());
}

// Bullet leaves a sleeping body asleep when it is pushed or given a speed: wake it first.
void Rigidbody::SetVelocity(Vec3 v) {
  // Stored even when the body is kinematic or out of the world, but velocity() returns this copy
  // only while there is no record.
  velocity_ = v;
  if (BodyProxy* p = Live(); p && !p->kinematic) {
    p->body->activate(true);
    p->body->setLinearVelocity(ToBt(v));
  }
}

Vec3 Rigidbody::angularVelocity() const {
  BodyProxy* p = Live();
  if (!p) return angularVelocity_;
  return p->kinematic ? Vec3{} : FromBt(p->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  angularVelocity_ = w;
  if (BodyProxy* p = Live(); p && !p->kinematic) {
    p->body->activate(true);
    p->body->setAngularVelocity(ToBt(w));
  }
}

bool Rigidbody::IsSleeping() const {
  // Reads the record directly, so asking whether a body sleeps does not make the world apply
  // pending changes.
  BodyProxy* p = proxy_;
  return p && p->inWorld && !p->kinematic && !p->body->isActive();
}

Vec3 Rigidbody::position() const {
  return proxy_ ? FromBt(proxy_->body->getWorldTransform().getOrigin()) : transform().position();
}

Quat Rigidbody::rotation() const {
  return proxy_ ? FromBt(proxy_->body->getWorldTransform().getRotation()) : transform().rotation();
}

// Forces are gathered by Bullet and cleared after each step: they act for one step only.
void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  BodyProxy* p = Live();
  if (!p || p->kinematic) return;
  btRigidBody& b = *p->body;
  b.activate(true);
  btVector3 f = ToBt(force);
  // Bullet multiplies by the inverse mass, so the mass-independent modes multiply by the mass
  // first. At mass 4 an acceleration of 3 becomes a force of 12, and 12 x 0.25 gives 3 again. An
  // inverse mass of 0 yields 0 instead of a division by zero.
  float m = b.getInvMass() > 0 ? 1.f / b.getInvMass() : 0.f;
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(f); break;
    case ForceMode::Acceleration: b.applyCentralForce(f * m); break;
    case ForceMode::Impulse: b.applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: b.applyCentralImpulse(f * m); break;
  }
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 point, ForceMode mode) {
  BodyProxy* p = Live();
  if (!p || p->kinematic) return;
  btRigidBody& b = *p->body;
  b.activate(true);
  btVector3 f = ToBt(force);
  // The lever arm from the centre of mass, in world axes; a point at the centre gives no turn.
  btVector3 rel = ToBt(point) - b.getWorldTransform().getOrigin();
  float m = b.getInvMass() > 0 ? 1.f / b.getInvMass() : 0.f;
  switch (mode) {
    case ForceMode::Force: b.applyForce(f, rel); break;
    case ForceMode::Acceleration: b.applyForce(f * m, rel); break;
    case ForceMode::Impulse: b.applyImpulse(f, rel); break;
    case ForceMode::VelocityChange: b.applyImpulse(f * m, rel); break;
  }
}

void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  BodyProxy* p = Live();
  if (!p || p->kinematic) return;
  btRigidBody& b = *p->body;
  b.activate(true);
  btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force: b.applyTorque(t); break;
    // Inverting the world inverse inertia gives the inertia itself, which cancels the one Bullet
    // applies, so the torque acts as a plain angular acceleration whatever the body's shape.
    case ForceMode::Acceleration: b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange: b.applyTorqueImpulse(b.getInvInertiaTensorWorld().inverse() * t); break;
  }
}

void Rigidbody::AddExplosionForce(float explosionForce, Vec3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
  BodyProxy* p = Live();
  // Written as a negated comparison so that a radius that is not a number is refused along with
  // zero and negative ones.
  if (!p || p->kinematic || !(explosionRadius > 0)) return;
  Vec3 at = position();
  float distance = Distance(at, explosionPosition);
  if (distance >= explosionRadius) return;
  // The lowered centre only tilts the push upward; the falloff uses the true distance.
  Vec3 dir = (at - (explosionPosition - Vec3{0, upwardsModifier, 0})).Normalized();
  // With force 100, radius 10, the body at (3, 0, 0), the explosion at the origin and a modifier
  // of 4, the direction is (0.6, 0.8, 0) and the strength 70, a push of (42, 56, 0).
  float strength = explosionForce * (1.f - distance / explosionRadius);
  AddForce(dir * strength, mode);
}

// The move stamps the transform, which is all the world needs to see it.
void Rigidbody::MovePosition(Vec3 p) { transform().SetPosition(p); }

void Rigidbody::MoveRotation(Quat q) { transform().SetRotation(q); }

void Rigidbody::OnEnable() { Engine::Current().Service<PhysicsWorld>().Add(*this); }

void Rigidbody::OnDisable() {
  // Leaving tolerates an engine or world that is already gone, as can happen at shutdown.
  if (auto* w = WorldOrNull()) w->Remove(*this);
}

Rigidbody::~Rigidbody() {
  if (!proxy_) return;
  if (auto* w = WorldOrNull()) w->Remove(*this);
}

}  // namespace engine
