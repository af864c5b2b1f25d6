/*
 * Turns the box's size and world scale into half extents, whatever their signs: size -2 at scale 3
 * gives 3.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

namespace engine {

void BoxCollider::SetSize(Vec3 s) {
  size = s;
  Touch();
}

WorldShape BoxCollider::worldShape() const {
  Vec3 scale;
  WorldShape s = PosedShape(ShapeKind::Box, scale);
  s.halfExtents = {std::fabs(size.x) * scale.x * 0.5f, std::fabs(size.y) * scale.y * 0.5f,
                   std::fabs(size.z) * scale.z * 0.5f};
  return s;
}

}  // namespace engine
