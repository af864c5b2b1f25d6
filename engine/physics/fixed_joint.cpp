/*
 * Enters a fixed joint in the physics world when enabled and takes it out when disabled or
 * destroyed. A new connected body is stored first, then handed on through Reconnect.
 */
#include "engine/physics/fixed_joint.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"

namespace engine {

void FixedJoint::SetConnectedBody(Rigidbody* body) {
  connectedBody = body;
  if (Engine* e = Engine::CurrentOrNull())
    if (auto* w = e->FindService<PhysicsWorld>()) w->Reconnect(*this);
}

void FixedJoint::OnEnable() { Engine::Current().Service<PhysicsWorld>().Add(*this); }

void FixedJoint::OnDisable() {
  if (auto* w = Engine::Current().FindService<PhysicsWorld>()) w->Remove(*this);
}

FixedJoint::~FixedJoint() {
  // No proxy means no record to take out.
  if (!proxy_) return;
  if (Engine* e = Engine::CurrentOrNull())
    if (auto* w = e->FindService<PhysicsWorld>()) w->Remove(*this);
}

}  // namespace engine
