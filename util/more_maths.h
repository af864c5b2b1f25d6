#pragma once
// Vector helpers for curve motion: a NaN test and three cubic Bezier blends. The blends use
// the cubic Bernstein weights with single-precision powers, so results match other float
// code bit for bit rather than a closed form; t is not clamped (outside [0, 1] the curve
// extrapolates).
#include "engine/runtime/math.h"

class MoreMaths {
 public:
  static bool IsNaN(engine::Vec3 toCheck);
  // Along the segment, eased: control points at a quarter and three quarters of it.
  static engine::Vec3 Blerp(engine::Vec3 startPos, engine::Vec3 endPos, float t);
  // As above in x and z; y arcs through two control points at height controlPointY.
  static engine::Vec3 Blerp(engine::Vec3 startPos, engine::Vec3 endPos, float controlPointY, float t);
  // The standard cubic Bezier.
  static engine::Vec3 Blerp(engine::Vec3 startPos, engine::Vec3 endPos, engine::Vec3 controlPoint1,
                            engine::Vec3 controlPoint2, float t);
};
