/*
 * Answers a sight query by casting a ray from an eye point to an aim point on the player and
 * looking at the first thing struck. Both ends are worked out from the current transforms on each
 * query, so nothing is cached between calls. The player reference is settled before the first
 * frame, and without one the answer is false.
 */
#include "game/targets/player_in_view_check.h"

#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/type_registry.h"

void PlayerInViewCheck::BeforeFirstFrame() {
  engine::Engine& e = engine::Engine::Current();
  // A player set in the scene wins; the name is tried only when the tag search is off or found
  // nothing.
  if (!player && findByTag) player = e.FindWithTag(playerTag);
  if (!player && findByName) player = e.Find(playerName);
}

engine::Vec3 PlayerInViewCheck::rayOrigin() const {
  engine::Vec3 at = rayCheckOrigin ? rayCheckOrigin->transform().position() : transform().position();
  // The offset is added unrotated, so it does not turn with the origin object.
  return at + rayCheckOffset;
}

engine::Vec3 PlayerInViewCheck::playerOffsetPos() const {
  return player ? player->transform().position() + playerPositionOffset : engine::Vec3{};
}

bool PlayerInViewCheck::HasPlayerInView() const {
  if (!player) return false;
  engine::Vec3 from = rayOrigin();
  engine::Vec3 dir = (playerOffsetPos() - from).Normalized();
  if (dir.SqrLength() == 0) return false;
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(from, dir, hit, viewDistance, checklayers)) return false;
  // The tag decides, not identity with the player reference, so another object with that tag also
  // counts as a sighting.
  return hit.transform().gameObject().CompareTag(playerTag);
}

ENGINE_COMPONENT(PlayerInViewCheck) {
  t.Field("viewDistance", &PlayerInViewCheck::viewDistance)
      .Field("rayCheckOrigin", &PlayerInViewCheck::rayCheckOrigin)
      .Field("rayCheckOffset", &PlayerInViewCheck::rayCheckOffset)
      .Field("player", &PlayerInViewCheck::player)
      .Field("playerPositionOffset", &PlayerInViewCheck::playerPositionOffset)
      .Field("playerTag", &PlayerInViewCheck::playerTag)
      .Field("checklayers", &PlayerInViewCheck::checklayers)
      .Field("findByTag", &PlayerInViewCheck::findByTag)
      .Field("findByName", &PlayerInViewCheck::findByName)
      .Field("playerName", &PlayerInViewCheck::playerName);
}
