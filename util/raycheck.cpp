/*
 * Runs the configured ray casts and reports them through events and a result vector. The public
 * methods pair each ray's settings with its own events and pass them to RayHit, which casts a
 * single ray or a row. Results are stored before the hit event is raised, so handlers see the
 * filled record.
 */
#include "util/raycheck.h"

#include "engine/media/debug_lines.h"
#include "engine/physics/physics.h"

using engine::RaycastHit;
using engine::Vec3;

namespace {
bool Cast(const RayData& d, const Ray& ray, Vec3 direction, RaycastHit& hit) {
  if (d.debugRay) engine::DebugLines::DrawRay(ray.origin, direction * d.length, d.debugRayColor, d.debugRayLifetime);
  return engine::Physics::Raycast(ray.origin, ray.direction, hit, d.length, d.layerMask);
}
}  // namespace

bool Raycheck::RayHit(const RayData& d, const Multicast<const RaycastHit&>& OnHit, const Multicast<>& OnMiss, Vec3 origin,
                      Vec3 direction, Vec3 offsetXdir, Vec3 offsetYdir, Vec3 offsetZdir, std::vector<RaycastHit>& hits) {
  if (!d.isMultiRay) {
    // Sized before the cast, so a miss still leaves one empty record for the caller to index.
    hits.assign(1, RaycastHit{});
    Ray ray = d.GetRay(origin, offsetXdir, offsetYdir, offsetZdir, direction, d.offset);
    RaycastHit hit;
    if (Cast(d, ray, direction, hit)) {
      hits[0] = hit;
      // The handler receives a reference into hits, so it must not resize that vector.
      OnHit.Raise(hits[0]);
      return true;
    }
    OnMiss.Raise();
    return false;
  }
  // A negative count casts nothing, like zero.
  const int n = d.multiRaySteps > 0 ? d.multiRaySteps : 0;
  hits.assign(static_cast<size_t>(n), RaycastHit{});
  for (int i = 0; i < n; ++i) {
    // Dividing by n + 1 keeps both ends out: three rays sit at 0.25, 0.5 and 0.75.
    float t = static_cast<float>(i + 1) / static_cast<float>(n + 1);
    Vec3 o = d.GetLerpedOrigin(origin, offsetXdir, offsetYdir, offsetZdir, t);
    // The lerp has already applied the offset; zero directions stop GetRay from adding it again.
    Ray ray = d.GetRay(o, Vec3::Zero(), Vec3::Zero(), Vec3::Zero(), direction, d.offset);
    RaycastHit hit;
    if (Cast(d, ray, direction, hit)) {
      // The slot matches the ray's place in the row, so a hit by the second ray leaves hits[0]
      // empty.
      hits[static_cast<size_t>(i)] = hit;
      OnHit.Raise(hits[static_cast<size_t>(i)]);
      return true;
    }
  }
  OnMiss.Raise();
  return false;
}

bool Raycheck::Ray1Hit(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& hits) {
  return Ray1Hit(origin, direction, Vec3::Right(), Vec3::Up(), Vec3::Forward(), hits);
}
bool Raycheck::Ray1Hit(Vec3 origin, Vec3 direction, Vec3 x, Vec3 y, Vec3 z, std::vector<RaycastHit>& hits) {
  return RayHit(ray1data, OnRay1Hit, OnRay1Miss, origin, direction, x, y, z, hits);
}
bool Raycheck::Ray2Hit(Vec3 origin, Vec3 direction, std::vector<RaycastHit>& hits) {
  return Ray2Hit(origin, direction, Vec3::Right(), Vec3::Up(), Vec3::Forward(), hits);
}
bool Raycheck::Ray2Hit(Vec3 origin, Vec3 direction, Vec3 x, Vec3 y, Vec3 z, std::vector<RaycastHit>& hits) {
  return RayHit(ray2data, OnRay2Hit, OnRay2Miss, origin, direction, x, y, z, hits);
}
