#pragma once
// Exact geometric tests on world shapes: ray casts and sphere overlaps, the hot path of
// the physics queries. A ray starting inside (or on the surface of) a shape does not hit
// it, so a ray cast again from a hit point goes on past the surface it left.
#include "engine/physics/world_shape.h"

namespace engine {

struct ShapeRayHit {
  float distance = 0;
  Vec3 normal;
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
