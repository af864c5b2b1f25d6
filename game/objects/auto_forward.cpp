/*
 * Steps the object by speed times frame time, so the distance covered per second does not depend
 * on the frame rate. Movement is off until SetAllowMove turns it on.
 */
#include "game/objects/auto_forward.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/time.h"

void AutoForward::EveryFrame() {
  if (!allowMove_) return;
  engine::Transform& t = transform();
  engine::Vec3 d = worldForward ? engine::Vec3::Forward() : t.forward();
  t.SetPosition(t.position() + d * (moveSpeed * engine::Time::deltaTime()));
}

ENGINE_COMPONENT(AutoForward) {
  t.Field("moveSpeed", &AutoForward::moveSpeed)
      .Field("worldForward", &AutoForward::worldForward);
}
