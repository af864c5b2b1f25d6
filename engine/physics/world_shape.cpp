/*
 * Derives a shape's world axes from its quaternion and its bounding box from those axes. Aabb
 * never reads the quaternion. A new rotation must therefore go in through SetRotation, or the box
 * describes the old pose.
 */
#include "engine/physics/world_shape.h"

#include <cmath>

namespace engine {

// The columns of the rotation matrix, straight from the quaternion.
void WorldShape::SetRotation(Quat q) {
  rotation = q;
  // An exact test: the slightest x, y or z part makes the shape count as turned.
  aligned = q.x == 0 && q.y == 0 && q.z == 0;
  float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  axes[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
  axes[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
  axes[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
}

Bounds WorldShape::Aabb() const {
  Vec3 e;
  switch (kind) {
    case ShapeKind::Box:
      // Each half extent adds its projection on the world axis: (2, 1, 1) turned 90 degrees about
      // z gives e = (1, 2, 1).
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
  // axes and aligned are left out, as SetRotation derives both from rotation.
  return kind == o.kind && center == o.center && rotation == o.rotation && halfExtents == o.halfExtents &&
         radius == o.radius && halfSegment == o.halfSegment && axis == o.axis;
}

}  // namespace engine
