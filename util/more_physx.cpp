/*
 * Casts both rays down from the same position, so their configured offsets must set the hits apart
 * to give a direction.
 */
#include "util/more_physx.h"

using engine::Vec3;

Vec3 MorePhysx::GetSlopedForward(Raycheck& check, const engine::Transform& originTransform) {
  const Vec3 p = originTransform.position();
  const Vec3 down{0, -1, 0};
  std::vector<engine::RaycastHit> hits1, hits2;
  if (check.Ray1Hit(p, down, hits1) && check.Ray2Hit(p, down, hits2))
    return (hits2[0].point - hits1[0].point).Normalized();
  return originTransform.forward();
}
