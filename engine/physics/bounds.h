#pragma once
// An axis-aligned box in world space, as reported by Collider::bounds().
#include "engine/runtime/math.h"

namespace engine {

struct Bounds {
  Vec3 center;
  Vec3 extents;  // half the size along each axis

  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.f; }
  bool Contains(Vec3 p) const;
  bool Intersects(const Bounds& o) const;
  // The point of the box nearest to p; p itself when p lies inside.
  Vec3 ClosestPoint(Vec3 p) const;
  static Bounds FromMinMax(Vec3 lo, Vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
};

}  // namespace engine
