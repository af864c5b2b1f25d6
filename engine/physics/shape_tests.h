#pragma once
// Exact geometric tests on world shapes: ray casts and sphere overlaps, the hot path of
// the physics queries. A ray starting inside (or on the surface of) a shape does not hit
// it, so a ray cast again from a hit point goes on past the surface it left.
#include <limits>

#include "engine/physics/vector_rays.h"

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

#if defined(GP_VECTOR_RAYS)
  // The same per axis in lanes x y z: the origin and inverse, masks of the axes the ray runs
  // along and of those it points up, and of the lanes that take no part in the slab test
  // (axes run along, and the fourth lane); the sign that makes a half extent the face the ray
  // meets first (negative where it points up the axis), and the up-pointing and run-along
  // axes as bits.
  __m128 origin4, inv4, along4, positive4, skip4, nearSign4;
  int positiveBits, alongBits;
  int invDownBits;  // the axes where the inverse is below 0
#endif

  PreparedRay(Vec3 o, Vec3 d, const float* invDir) : origin(o), dir(d), inv(invDir) {
    const float c[3] = {d.x, d.y, d.z};
    for (int i = 0; i < 3; ++i) along[i] = c[i] < 1e-12f && c[i] > -1e-12f, positive[i] = c[i] > 0;
#if defined(GP_VECTOR_RAYS)
    origin4 = _mm_setr_ps(o.x, o.y, o.z, 0);
    inv4 = _mm_setr_ps(invDir[0], invDir[1], invDir[2], 1);
    const __m128 d4 = _mm_setr_ps(d.x, d.y, d.z, 1);
    along4 = _mm_and_ps(_mm_cmplt_ps(d4, _mm_set1_ps(1e-12f)), _mm_cmpgt_ps(d4, _mm_set1_ps(-1e-12f)));
    positive4 = _mm_cmpgt_ps(d4, _mm_setzero_ps());
    skip4 = _mm_or_ps(along4, _mm_castsi128_ps(_mm_setr_epi32(0, 0, 0, -1)));
    nearSign4 = _mm_and_ps(positive4, _mm_set1_ps(-0.f));
    positiveBits = _mm_movemask_ps(positive4);
    alongBits = _mm_movemask_ps(along4);
    invDownBits = _mm_movemask_ps(_mm_cmplt_ps(inv4, _mm_setzero_ps())) & 7;
#endif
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
  // With vector instructions the three axes are worked at once, each lane's arithmetic as
  // the scalar form's, so both forms give the same bits.
  __attribute__((always_inline)) static bool RayAlignedBox(const WorldShape& s, const PreparedRay& r, float maxDistance,
                                                          ShapeRayHit& out) {
#if defined(GP_VECTOR_RAYS)
    return RayAlignedBoxVector(s, r, maxDistance, out);
#else
    return RayAlignedBoxScalar(s, r, maxDistance, out);
#endif
  }
  __attribute__((always_inline)) static bool RayAlignedBoxScalar(const WorldShape& s, const PreparedRay& r, float maxDistance,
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
#if defined(GP_VECTOR_RAYS)
  __attribute__((always_inline)) static bool RayAlignedBoxVector(const WorldShape& s, const PreparedRay& r,
                                                                float maxDistance, ShapeRayHit& out) {
    // Four floats from each of centre and half extents: the fourth lane, whatever the next
    // member holds, takes no part.
    const __m128 c = _mm_loadu_ps(&s.center.x), h = _mm_loadu_ps(&s.halfExtents.x);
    const __m128 sign = _mm_set1_ps(-0.f);
    const __m128 o = _mm_sub_ps(r.origin4, c);
    // An axis the ray runs along is a containment test: |o| > h is o < -h or o > h, and false
    // for values that are not numbers, as both comparisons are.
    const __m128 outside = _mm_cmpgt_ps(_mm_andnot_ps(sign, o), h);
    const int outsideBits = _mm_movemask_ps(outside);
    // Outside on no axis (inside or on the surface, say a bounce point on this very box, or
    // not a number): every entry time is at most 0 or takes no part, so the slabs say no.
    if (!(outsideBits & 7) || (outsideBits & r.alongBits)) return false;
    // The face met first and the one left by, as signed half extents: the scalar form's low
    // and high face times, already in entry and exit order.
    const __m128 nearFace = _mm_xor_ps(h, r.nearSign4);
    __m128 nearT = _mm_mul_ps(_mm_sub_ps(nearFace, o), r.inv4);
    __m128 farT = _mm_mul_ps(_mm_sub_ps(_mm_xor_ps(nearFace, sign), o), r.inv4);
    // Axes run along, and results that are not numbers, take no part (as in the scalar form,
    // whose comparisons pass them by).
    const __m128 skip = _mm_or_ps(r.skip4, _mm_cmpunord_ps(nearT, farT));
    const __m128 inf = _mm_set1_ps(std::numeric_limits<float>::infinity());
    nearT = _mm_or_ps(_mm_andnot_ps(skip, nearT), _mm_and_ps(skip, _mm_xor_ps(inf, _mm_set1_ps(-0.f))));
    farT = _mm_or_ps(_mm_andnot_ps(skip, farT), _mm_and_ps(skip, inf));
    // Largest entry and smallest exit over the lanes.
    __m128 tmin = _mm_max_ps(nearT, _mm_shuffle_ps(nearT, nearT, _MM_SHUFFLE(2, 3, 0, 1)));
    tmin = _mm_max_ps(tmin, _mm_shuffle_ps(tmin, tmin, _MM_SHUFFLE(1, 0, 3, 2)));
    __m128 tmax = _mm_min_ps(farT, _mm_shuffle_ps(farT, farT, _MM_SHUFFLE(2, 3, 0, 1)));
    tmax = _mm_min_ps(tmax, _mm_shuffle_ps(tmax, tmax, _MM_SHUFFLE(1, 0, 3, 2)));
    const float t = _mm_cvtss_f32(tmin);
    // Missed, starting inside or on the surface, behind the box, or beyond the ray's end.
    if (t > _mm_cvtss_f32(tmax) || !(t > 0) || t > maxDistance) return false;
    // The face entered: the first axis whose entry is the largest, as the scalar form keeps.
    const int enterAxis = __builtin_ctz(static_cast<unsigned>(_mm_movemask_ps(_mm_cmpeq_ps(nearT, tmin))));
    out.distance = t;
    out.normal = s.axes[enterAxis] * ((r.positiveBits >> enterAxis) & 1 ? -1.f : 1.f);
    return true;
  }
#endif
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
