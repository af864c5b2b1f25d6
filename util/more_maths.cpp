/*
 * Blends positions along cubic curves; the overloads build their control points and share one set
 * of weights.
 */
#include "util/more_maths.h"

#include <cmath>

using engine::Vec3;

namespace {
struct Weights {
  float w0, w1, w2, w3;
};
// The weights add up to 1, apart from rounding; at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125.
Weights Bernstein(float t) {
  float u = 1.f - t;
  return {std::pow(u, 3.f), 3.f * std::pow(u, 2.f) * t, 3.f * u * std::pow(t, 2.f), std::pow(t, 3.f)};
}
}  // namespace

bool MoreMaths::IsNaN(Vec3 v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z); }

Vec3 MoreMaths::Blerp(Vec3 startPos, Vec3 endPos, Vec3 controlPoint1, Vec3 controlPoint2, float t) {
  Weights w = Bernstein(t);
  return startPos * w.w0 + controlPoint1 * w.w1 + controlPoint2 * w.w2 + endPos * w.w3;
}

Vec3 MoreMaths::Blerp(Vec3 startPos, Vec3 endPos, float t) {
  Vec3 span = endPos - startPos;
  return Blerp(startPos, endPos, startPos + span * 0.25f, startPos + span * 0.75f, t);
}

Vec3 MoreMaths::Blerp(Vec3 startPos, Vec3 endPos, float controlPointY, float t) {
  Vec3 p = Blerp(startPos, endPos, t);
  Weights w = Bernstein(t);
  // Replaces the straight-line height: with both ends at 0 and controlPointY 4, the middle reaches
  // 3, not 4.
  p.y = startPos.y * w.w0 + controlPointY * w.w1 + controlPointY * w.w2 + endPos.y * w.w3;
  return p;
}
