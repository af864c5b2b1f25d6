#pragma once
// The direction of the slope under an object, from two downward probes.
#include "engine/runtime/transform.h"
#include "util/raycheck.h"

class MorePhysx {
 public:
  // From ray 1's first hit to ray 2's first hit, normalised, when both probes hit; the
  // transform's forward otherwise (ray 2 is cast only after ray 1 hit).
  static engine::Vec3 GetSlopedForward(Raycheck& check, const engine::Transform& originTransform);
};
