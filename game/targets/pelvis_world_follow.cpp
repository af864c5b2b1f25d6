/*
 * Follows a pelvis sideways only: its height and depth are never read, and with no pelvis set the
 * object is not moved.
 */
#include "game/targets/pelvis_world_follow.h"

#include "engine/runtime/type_registry.h"

void PelvisWorldFollow::EveryFrame() {
  if (!pelvis) return;
  engine::Vec3 own = transform().position();
  transform().SetPosition({pelvis->transform().position().x + offset.x, own.y + offset.y, own.z + offset.z});
}

ENGINE_COMPONENT(PelvisWorldFollow) {
  t.Field("pelvis", &PelvisWorldFollow::pelvis).Field("offset", &PelvisWorldFollow::offset);
}
