/*
 * Turns the collider's radius and pose into a world sphere: radius -0.5 under scale (1, 3, 2)
 * becomes 1.5.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::SetRadius(float r) {
  radius = r;
  Touch();
}

WorldShape SphereCollider::worldShape() const {
  Vec3 scale;
  WorldShape s = PosedShape(ShapeKind::Sphere, scale);
  s.radius = std::fabs(radius) * std::max({scale.x, scale.y, scale.z});
  return s;
}

}  // namespace engine
