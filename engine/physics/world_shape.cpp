#include "engine/physics/world_shape.h"

#include <cmath>

namespace engine {

void WorldShape::SetRotation(Quat q) {
  rotation = q;
  axes[0] = q * Vec3{1, 0, 0};
  axes[1] = q * Vec3{0, 1, 0};
  axes[2] = q * Vec3{0, 0, 1};
}

Bounds WorldShape::Aabb() const {
  Vec3 e;
  switch (kind) {
    case ShapeKind::Box:
      e.x = std::fabs(axes[0].x) * halfExtents.x + std::fabs(axes[1].x) * halfExtents.y + std::fabs(axes[2].x) * halfExtents.z;
      e.y = std::fabs(axes[0].y) * halfExtents.x + std::fabs(axes[1].y) * halfExtents.y + std::fabs(axes[2].y) * halfExtents.z;
      e.z = std::fabs(axes[0].z) * halfExtents.x + std::fabs(axes[1].z) * halfExtents.y + std::fabs(axes[2].z) * halfExtents.z;
      break;
    case ShapeKind::Sphere:
      e = {radius, radius, radius};
      break;
    case ShapeKind::Capsule: {
      Vec3 u = axes[axis];
      e = {std::fabs(u.x) * halfSegment + radius, std::fabs(u.y) * halfSegment + radius,
           std::fabs(u.z) * halfSegment + radius};
      break;
    }
  }
  return {center, e};
}

bool WorldShape::SameAs(const WorldShape& o) const {
  return kind == o.kind && center == o.center && rotation == o.rotation && halfExtents == o.halfExtents &&
         radius == o.radius && halfSegment == o.halfSegment && axis == o.axis;
}

}  // namespace engine
