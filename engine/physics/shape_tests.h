#pragma once
// Exact geometric tests on world shapes: ray casts and sphere overlaps, the hot path of
// the physics queries. A ray starting inside (or on the surface of) a shape does not hit
// it, so a ray cast again from a hit point goes on past the surface it left.
#include <limits>

#include "engine/physics/world_shape.h"

namespace engine {

struct ShapeRayHit {
  float distance = 0;
  Vec3 normal;
};

// A ray made ready once for the many boxes one cast tests: per axis its inverse, whether it
// runs along the axis (then that slab is a containment test) and which way it points.
struct PreparedRay {
  Vec3 origin, dir;
  const float* inv = nullptr;  // 1 / dir per axis
  bool along[3] = {};          // |dir| < 1e-12 on that axis
  bool positive[3] = {};       // dir > 0 on that axis

  PreparedRay(Vec3 o, Vec3 d, const float* invDir) : origin(o), dir(d), inv(invDir) {
    const float c[3] = {d.x, d.y, d.z};
    for (int i = 0; i < 3; ++i) along[i] = c[i] < 1e-12f && c[i] > -1e-12f, positive[i] = c[i] > 0;
  }
};

class ShapeTests {
 public:
  // `dir` must be unit length. True when the ray enters the shape at a distance in
  // (0, maxDistance].
  static bool Ray(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, ShapeRayHit& out);
  // The same with the ray's precomputed 1 / dir per axis (±1e30 where dir is 0): spares the
  // divisions for boxes that are not turned.
  static bool Ray(const WorldShape& s, Vec3 origin, Vec3 dir, const float* invDir, float maxDistance,
                  ShapeRayHit& out);
  // The same for a box that is not turned (kind Box, `aligned`), inline for the casts' inner
  // loop; the same arithmetic in the same order as the general test, so the same answers.
  __attribute__((always_inline)) static bool RayAlignedBox(const WorldShape& s, const PreparedRay& r, float maxDistance,
                                                          ShapeRayHit& out) {
    float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
    int enterAxis = -1;
    // One axis of the slab test, written out per axis (a loop here is not unrolled at -O2).
    auto slab = [&](int i, float o, float h) __attribute__((always_inline)) {
      if (r.along[i]) return !(o < -h || o > h);
      // Pointing up the axis the low face is met first, else the high one.
      float lowT = (-h - o) * r.inv[i], highT = (h - o) * r.inv[i];
      float nearT = r.positive[i] ? lowT : highT, farT = r.positive[i] ? highT : lowT;
      if (nearT > tmin) tmin = nearT, enterAxis = i;
      tmax = farT < tmax ? farT : tmax;
      return !(tmin > tmax);
    };
    if (!slab(0, r.origin.x - s.center.x, s.halfExtents.x) || !slab(1, r.origin.y - s.center.y, s.halfExtents.y) ||
        !slab(2, r.origin.z - s.center.z, s.halfExtents.z))
      return false;
    // Starting inside or on the surface, behind the box, or beyond the ray's end.
    if (enterAxis < 0 || tmin <= 0 || tmin > maxDistance) return false;
    out.distance = tmin;
    out.normal = s.axes[enterAxis] * (r.positive[enterAxis] ? -1.f : 1.f);
    return true;
  }
  static bool RayBox(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, ShapeRayHit& out);
  static bool RaySphere(Vec3 centre, float radius, Vec3 origin, Vec3 dir, float maxDistance, ShapeRayHit& out);
  static bool RayCapsule(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, ShapeRayHit& out);

  // Whether the shape touches or lies inside the sphere.
  static bool OverlapsSphere(const WorldShape& s, Vec3 centre, float radius);
  // The point of the shape nearest to p (p itself when inside).
  static Vec3 ClosestPoint(const WorldShape& s, Vec3 p);
  // Shape pairs with a closed form: any pair with a sphere or a capsule on both sides, and
  // box against box. Returns false in `known` for the rest (box against capsule).
  static bool Overlap(const WorldShape& a, const WorldShape& b, bool& known);

  static Vec3 ClosestOnSegment(Vec3 a, Vec3 b, Vec3 p);
  // Squared distance between segments p1q1 and p2q2.
  static float SegmentSegmentSqr(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2);
};

}  // namespace engine
