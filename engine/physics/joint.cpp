/*
 * Enters a joint in the physics world on enable and removes it on disable or destruction; setters
 * store their value before telling the world.
 */
#include "engine/physics/joint.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"

namespace engine {

namespace {
PhysicsWorld* WorldOrNull() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->FindService<PhysicsWorld>() : nullptr;
}
}  // namespace

void Joint::SetConnectedBody(Rigidbody* body) {
  connectedBody = body;
  // Cleared before Reconnect so the old frames no longer count; Touch keeps them.
  framed_ = false;
  if (auto* w = WorldOrNull()) w->Reconnect(*this);
}

void Joint::SetEnableCollision(bool on) {
  enableCollision = on;
  Touch();
}

void Joint::Touch() {
  if (auto* w = WorldOrNull()) w->Remake(*this);
}

void Joint::OnEnable() { Engine::Current().Service<PhysicsWorld>().Add(*this); }

void Joint::OnDisable() {
  if (auto* w = WorldOrNull()) w->Remove(*this);
}

Joint::~Joint() {
  // A world destroyed first has already nulled this.
  if (!proxy_) return;
  if (auto* w = WorldOrNull()) w->Remove(*this);
}

}  // namespace engine
