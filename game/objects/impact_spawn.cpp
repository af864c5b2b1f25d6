/*
 * Turns a contact into an effect that is placed, aimed and set to expire in one call.
 */
#include "game/objects/impact_spawn.h"

#include "engine/runtime/engine.h"

void ImpactSpawn::OnTriggerEntered(engine::Collider* other) {
  if (!other || !impact) return;
  engine::Vec3 self = transform().position();
  engine::Vec3 point = other->ClosestPointOnBounds(self);
  engine::Vec3 dir = (self - point).Normalized();
  // From inside the bounds the nearest point is this object's own position, so the direction has
  // no length and LookRotation would have nothing to face.
  engine::Quat rot = dir.SqrLength() == 0 ? engine::Quat::Identity() : engine::Quat::LookRotation(dir);
  engine::Engine& e = engine::Engine::Current();
  if (engine::GameObject* fx = e.Instantiate(*impact, point, rot)) e.Destroy(fx, EFFECT_LIFETIME);
}

ENGINE_COMPONENT(ImpactSpawn) {
  t.Field("impact", &ImpactSpawn::impact).Op("OnTriggerEntered", &ImpactSpawn::OnTriggerEntered);
}
