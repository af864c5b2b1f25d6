#pragma once
// A collider's shape as it stands in the world: kind, centre, orientation and scaled
// dimensions. Queries and trigger tests work on this flat description, never on transforms.
#include "engine/physics/bounds.h"
#include "engine/physics/shape_kind.h"
#include "engine/runtime/math.h"

namespace engine {

struct WorldShape {
  ShapeKind kind = ShapeKind::Sphere;
  Vec3 center;
  Quat rotation;
  Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // rotation's x, y, z axes
  Vec3 halfExtents;     // box
  float radius = 0;     // sphere, capsule
  float halfSegment = 0;  // capsule: half the length of its core segment
  int axis = 1;         // capsule: index into axes of the segment's direction
  bool aligned = true;  // no rotation: the axes are the world's

  void SetRotation(Quat q);
  Bounds Aabb() const;
  // Capsule core segment end points (both the centre for a sphere).
  Vec3 SegmentA() const { return center - axes[axis] * halfSegment; }
  Vec3 SegmentB() const { return center + axes[axis] * halfSegment; }
  bool SameAs(const WorldShape& o) const;
};

}  // namespace engine
