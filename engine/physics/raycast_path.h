#pragma once
// A ray that bounces: what Physics::RaycastPath is asked to trace and what it found. Each ray
// is the closest-hit cast of Physics::Raycast, so a path gives the hits, to the bit, that
// casting ray after ray and reflecting by hand gives; it only spares the per-ray set-up.
#include <limits>
#include <vector>

#include "engine/physics/raycast_hit.h"
#include "engine/runtime/math.h"

namespace engine {

struct RaycastPathSettings {
  float maxDistance = std::numeric_limits<float>::infinity();  // of each ray
  LayerMask mask = LayerMask::All();  // what the rays strike
  // A struck collider on one of these layers (its own object's) reflects the ray, up to
  // `maxBounces` times; anything else struck ends the path there.
  LayerMask bounceLayers;
  int maxBounces = 0;
  QueryTriggers triggers = QueryTriggers::UseGlobal;
  // Keeps the path in the plane z = planeZ: every direction loses its z, every bounce point
  // is moved onto the plane (the first origin is taken as given).
  bool inPlaneZ = false;
  float planeZ = 0;
};

struct RaycastPath {
  // What each ray struck, in order: `bounces` reflections, then, when `stuck`, the surface
  // the path ended on.
  std::vector<RaycastHit> hits;
  int bounces = 0;
  bool stuck = false;  // false: the last ray struck nothing within maxDistance
  // The last ray cast: where it started and its direction before normalising (a bounce's
  // next direction is the reflection of this, as given).
  Vec3 lastOrigin, lastDirection;
};

}  // namespace engine
