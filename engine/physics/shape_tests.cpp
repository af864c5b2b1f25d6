/*
 * Closed-form tests of boxes, spheres and capsules against rays, points and each other, with no
 * state kept between calls. Ray picks the routine by shape; a ray that starts inside or on a shape
 * misses it, and `out` is written only on a hit. Ray directions must have unit length, since the
 * sphere solution relies on it and distances are measured in it. Overlap reduces rounded shapes to
 * segments with a radius and compares squared distances, with touching counted as overlap.
 */
#include "engine/physics/shape_tests.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
float Comp(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
}  // namespace

bool ShapeTests::Ray(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, ShapeRayHit& out) {
  switch (s.kind) {
    case ShapeKind::Box:
      return RayBox(s, origin, dir, maxDistance, out);
    case ShapeKind::Sphere:
      return RaySphere(s.center, s.radius, origin, dir, maxDistance, out);
    case ShapeKind::Capsule:
      return RayCapsule(s, origin, dir, maxDistance, out);
  }
  return false;
}

namespace {

// Slab test in the box's own frame, on the ray's origin `o`, direction `d` and their
// inverse per axis in that frame; the entering face gives the normal.
bool Slabs(const WorldShape& s, const float* o, const float* d, const float* inv, float maxDistance,
           ShapeRayHit& out) {
  const float h[3] = {s.halfExtents.x, s.halfExtents.y, s.halfExtents.z};
  // Starting inside or on the surface (a bounce point on this very wall): no hit.
  if (std::fabs(o[0]) <= h[0] && std::fabs(o[1]) <= h[1] && std::fabs(o[2]) <= h[2]) return false;
  // The ray is inside the box where its spans between the three pairs of faces overlap: tmin is
  // the latest entry, tmax the earliest exit. With half extents 1, origin (-3, 0.5, 0) and
  // direction +x, the x span is 2 to 4 and the other axes are skipped, so the hit is at 2 with
  // normal -x.
  float tmin = -std::numeric_limits<float>::infinity();
  float tmax = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 0;
  for (int i = 0; i < 3; ++i) {
    // Nearly parallel to this pair of faces: the ray stays between them or never gets there, and
    // the huge inverse is not used.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < -h[i] || o[i] > h[i]) return false;
      continue;
    }
    float t1 = (-h[i] - o[i]) * inv[i];
    float t2 = (h[i] - o[i]) * inv[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tmin) {
      tmin = t1;
      enterAxis = i;
      // The face entered looks against the ray's travel along this axis.
      enterSign = d[i] > 0 ? -1.f : 1.f;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  // Behind the box, or beyond the ray's end.
  if (enterAxis < 0 || tmin <= 0 || tmin > maxDistance) return false;
  out.distance = tmin;
  out.normal = s.axes[enterAxis] * enterSign;
  return true;
}

}  // namespace

bool ShapeTests::RayBox(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, ShapeRayHit& out) {
  Vec3 rel = origin - s.center;
  float o[3], d[3], inv[3];
  for (int i = 0; i < 3; ++i) {
    // The axes are perpendicular unit vectors, so projecting onto them keeps lengths, and the
    // distance found in the box's frame holds in the world.
    o[i] = Dot(rel, s.axes[i]);
    d[i] = Dot(dir, s.axes[i]);
    inv[i] = d[i] != 0 ? 1.f / d[i] : 1e30f;
  }
  return Slabs(s, o, d, inv, maxDistance, out);
}

bool ShapeTests::Ray(const WorldShape& s, Vec3 origin, Vec3 dir, const float* invDir, float maxDistance,
                     ShapeRayHit& out) {
  // An aligned box takes the world axes as its own frame, which saves the projections and lets the
  // caller's inverse replace three divisions. Other shapes and turned boxes take the general
  // route.
  if (s.kind != ShapeKind::Box || !s.aligned) return Ray(s, origin, dir, maxDistance, out);
  Vec3 rel = origin - s.center;
  const float o[3] = {rel.x, rel.y, rel.z}, d[3] = {dir.x, dir.y, dir.z};
  return Slabs(s, o, d, invDir, maxDistance, out);
}

bool ShapeTests::RaySphere(Vec3 centre, float radius, Vec3 origin, Vec3 dir, float maxDistance, ShapeRayHit& out) {
  Vec3 m = origin - centre;
  float c = Dot(m, m) - radius * radius;
  if (c <= 0) return false;  // starts inside or on the surface
  float b = Dot(m, dir);
  if (b >= 0) return false;  // points away
  // Solves t² + 2bt + c = 0, which has no leading factor because `dir` is a unit vector. From 5
  // away, straight at a radius of 2, b = -5 and c = 21, so disc = 4 and the nearer root is 5 - 2 =
  // 3.
  float disc = b * b - c;
  if (disc < 0) return false;
  float t = -b - std::sqrt(disc);
  if (t <= 0 || t > maxDistance) return false;
  out.distance = t;
  // A zero radius has no surface direction to divide out, so the normal faces back along the ray.
  out.normal = radius > 0 ? (m + dir * t) / radius : (dir * -1.f);
  out.normal = out.normal.Normalized();
  return true;
}

// The capsule is the union of its core cylinder and two end spheres; from outside, the
// first entry into the union is the first entry into any of the three.
bool ShapeTests::RayCapsule(const WorldShape& s, Vec3 origin, Vec3 dir, float maxDistance, ShapeRayHit& out) {
  Vec3 a = s.SegmentA(), b = s.SegmentB();
  float r = s.radius;
  // Checked against the whole capsule first; otherwise a ray starting within the cylinder could
  // report the part of an end sphere that lies inside the shape.
  if ((ClosestOnSegment(a, b, origin) - origin).SqrLength() <= r * r) return false;
  bool found = false;
  ShapeRayHit best;
  best.distance = maxDistance;
  if (s.halfSegment > 0) {
    Vec3 u = s.axes[s.axis];
    float len = 2.f * s.halfSegment;
    Vec3 w = origin - a;
    // Removing the part along the core leaves a ray against a circle in the plane across it. `dd`
    // is no longer of unit length, hence the factor qa.
    Vec3 dd = dir - u * Dot(dir, u);
    Vec3 ww = w - u * Dot(w, u);
    float qa = Dot(dd, dd), qb = Dot(dd, ww), qc = Dot(ww, ww) - r * r;
    // A ray along the core cannot enter through the side, only through an end sphere.
    if (qa > 1e-12f) {
      float disc = qb * qb - qa * qc;
      if (disc >= 0) {
        float t = (-qb - std::sqrt(disc)) / qa;
        float along = Dot(w + dir * t, u);
        // Side hits count only between the core's ends; past them the surface belongs to the end
        // spheres.
        if (t > 0 && t <= best.distance && along >= 0 && along <= len) {
          best.distance = t;
          best.normal = ((origin + dir * t) - (a + u * along)).Normalized();
          found = true;
        }
      }
    }
  }
  ShapeRayHit cap;
  // best.distance limits the search to what is still useful, and a sphere must be strictly nearer
  // to replace a side hit.
  if (RaySphere(a, r, origin, dir, best.distance, cap) && (!found || cap.distance < best.distance)) {
    best = cap;
    found = true;
  }
  if (s.halfSegment > 0 && RaySphere(b, r, origin, dir, best.distance, cap) && (!found || cap.distance < best.distance)) {
    best = cap;
    found = true;
  }
  if (found) out = best;
  return found;
}

Vec3 ShapeTests::ClosestOnSegment(Vec3 a, Vec3 b, Vec3 p) {
  Vec3 ab = b - a;
  float l2 = Dot(ab, ab);
  if (l2 <= 0) return a;
  // Clamping keeps the result on the segment: from 0 to 4 with p at 6, 24 / 16 = 1.5 becomes 1,
  // which is b.
  return a + ab * Clamp01(Dot(p - a, ab) / l2);
}

Vec3 ShapeTests::ClosestPoint(const WorldShape& s, Vec3 p) {
  switch (s.kind) {
    case ShapeKind::Box: {
      Vec3 rel = p - s.center;
      Vec3 q = s.center;
      for (int i = 0; i < 3; ++i) {
        float h = Comp(s.halfExtents, i);
        // Each coordinate is clamped to the box separately, so a point inside comes back as
        // itself, up to rounding.
        q += s.axes[i] * Clamp(Dot(rel, s.axes[i]), -h, h);
      }
      return q;
    }
    case ShapeKind::Sphere:
    case ShapeKind::Capsule: {
      Vec3 c = s.kind == ShapeKind::Sphere ? s.center : ClosestOnSegment(s.SegmentA(), s.SegmentB(), p);
      Vec3 d = p - c;
      float l = d.Length();
      // A point inside is its own closest point; returning here also avoids dividing by a zero
      // length at the centre.
      if (l <= s.radius) return p;
      return c + d * (s.radius / l);
    }
  }
  return p;
}

bool ShapeTests::OverlapsSphere(const WorldShape& s, Vec3 centre, float radius) {
  return (ClosestPoint(s, centre) - centre).SqrLength() <= radius * radius;
}

// Closest points of two segments (Ericson, Real-Time Collision Detection, 5.1.9).
float ShapeTests::SegmentSegmentSqr(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
  Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
  float s = 0, t = 0;
  const float eps = 1e-12f;
  if (a <= eps && e <= eps) return Dot(r, r);
  if (a <= eps) {
    t = Clamp01(f / e);
  } else {
    float c = Dot(d1, r);
    if (e <= eps) {
      s = Clamp01(-c / a);
    } else {
      float b = Dot(d1, d2);
      float denom = a * e - b * b;
      // Parallel segments have no single closest pair, so s starts at 0 and t is found for it.
      s = denom != 0 ? Clamp01((b * f - c * e) / denom) : 0.f;
      t = (b * s + f) / e;
      // When t leaves the segment it is pinned to that end and s is found again for it. For
      // (0,0,0)-(2,0,0) and (5,1,0)-(5,3,0), t = -0.5 becomes 0, s stays 1, and the squared
      // distance is 10.
      if (t < 0) {
        t = 0;
        s = Clamp01(-c / a);
      } else if (t > 1) {
        t = 1;
        s = Clamp01((b - c) / a);
      }
    }
  }
  Vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
  return Dot(diff, diff);
}

namespace {

// Separating axis test of two oriented boxes (Ericson, 4.4.1); touching counts.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
  float R[3][3], AR[3][3];
  const float ea[3] = {a.halfExtents.x, a.halfExtents.y, a.halfExtents.z};
  const float eb[3] = {b.halfExtents.x, b.halfExtents.y, b.halfExtents.z};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      R[i][j] = Dot(a.axes[i], b.axes[j]);
      // The small addition matters when edges are nearly parallel: their cross product is close to
      // zero, and rounding alone could then seem to separate the boxes.
      AR[i][j] = std::fabs(R[i][j]) + 1e-6f;
    }
  Vec3 tw = b.center - a.center;
  float t[3] = {Dot(tw, a.axes[0]), Dot(tw, a.axes[1]), Dot(tw, a.axes[2])};
  for (int i = 0; i < 3; ++i)
    if (std::fabs(t[i]) > ea[i] + eb[0] * AR[i][0] + eb[1] * AR[i][1] + eb[2] * AR[i][2]) return false;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(t[0] * R[0][i] + t[1] * R[1][i] + t[2] * R[2][i]) >
        ea[0] * AR[0][i] + ea[1] * AR[1][i] + ea[2] * AR[2][i] + eb[i])
      return false;
  // The last nine axes are the cross products of one edge direction from each box; they catch
  // boxes that pass edge to edge, which no face axis separates.
  for (int i = 0; i < 3; ++i) {
    int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      float ra = ea[i1] * AR[i2][j] + ea[i2] * AR[i1][j];
      float rb = eb[j1] * AR[i][j2] + eb[j2] * AR[i][j1];
      if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

bool Rounded(const WorldShape& s) { return s.kind != ShapeKind::Box; }

float SegmentHalf(const WorldShape& s) { return s.kind == ShapeKind::Capsule ? s.halfSegment : 0.f; }

}  // namespace

bool ShapeTests::Overlap(const WorldShape& a, const WorldShape& b, bool& known) {
  known = true;
  if (Rounded(a) && Rounded(b)) {
    float r = a.radius + b.radius;
    // A sphere is a segment of no length, so one distance test serves every rounded pair.
    Vec3 a0 = a.center, a1 = a.center, b0 = b.center, b1 = b.center;
    if (SegmentHalf(a) > 0) a0 = a.SegmentA(), a1 = a.SegmentB();
    if (SegmentHalf(b) > 0) b0 = b.SegmentA(), b1 = b.SegmentB();
    return SegmentSegmentSqr(a0, a1, b0, b1) <= r * r;
  }
  if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) return BoxBox(a, b);
  const WorldShape& box = a.kind == ShapeKind::Box ? a : b;
  const WorldShape& other = a.kind == ShapeKind::Box ? b : a;
  if (other.kind == ShapeKind::Sphere || other.halfSegment <= 0) return OverlapsSphere(box, other.center, other.radius);
  // A box against a capsule with a real core is not decided here; the caller must check `known`
  // before using the result.
  known = false;
  return false;
}

}  // namespace engine
