/*
 * Scales capsule dimensions for the collider's world shape and reports setter changes through
 * Touch().
 */
#include "engine/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/capsule_shape.h"

namespace engine {

void SetCapsuleDimensions(WorldShape& s, Vec3 scale, float radius, float height, int direction) {
  // A direction outside 0..2 falls back to y.
  int axis = direction < 0 || direction > 2 ? 1 : direction;
  float sc[3] = {scale.x, scale.y, scale.z};
  s.axis = axis;
  s.radius = std::fabs(radius) * std::max(sc[(axis + 1) % 3], sc[(axis + 2) % 3]);
  float h = std::fabs(height) * sc[axis];
  // Needs s.radius set first. Radius 0.5, height 2, direction 1 and scale (1, 2, 3) give radius
  // 1.5 and half segment 2 - 1.5 = 0.5.
  s.halfSegment = std::max(0.f, h * 0.5f - s.radius);
}

void CapsuleCollider::SetRadius(float r) {
  radius = r;
  Touch();
}

void CapsuleCollider::SetHeight(float h) {
  height = h;
  Touch();
}

WorldShape CapsuleCollider::worldShape() const {
  Vec3 scale;
  WorldShape s = PosedShape(ShapeKind::Capsule, scale);
  SetCapsuleDimensions(s, scale, radius, height, direction);
  return s;
}

}  // namespace engine
