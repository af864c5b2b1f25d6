/*
 * Answers box queries by comparing min and max corners axis by axis.
 */
#include "engine/physics/bounds.h"

namespace engine {

bool Bounds::Contains(Vec3 p) const {
  Vec3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  Vec3 a = min(), b = max(), c = o.min(), d = o.max();
  // Edges count: spans 0..1 and 1..2 on an axis overlap.
  return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
}

Vec3 Bounds::ClosestPoint(Vec3 p) const {
  Vec3 lo = min(), hi = max();
  // In a 0..1 box, (3, 0.5, -1) gives (1, 0.5, 0).
  return {Clamp(p.x, lo.x, hi.x), Clamp(p.y, lo.y, hi.y), Clamp(p.z, lo.z, hi.z)};
}

}  // namespace engine
