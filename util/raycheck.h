#pragma once
// Two rays with hit and miss events, cast on request. A single ray reports its one hit; a
// row of rays is cast one by one, evenly spread along the segment from the origin to the
// origin plus the full offset (both ends excluded), and stops at the first hit.
// Guarantees: `hits` is replaced on every cast (one record for a single ray, one per row
// ray, empty records where nothing was hit or nothing was cast); exactly one event fires.
#include <vector>

#include "engine/physics/raycast_hit.h"
#include "util/multicast.h"
#include "util/ray_data.h"

struct Raycheck {
  Multicast<const engine::RaycastHit&> OnRay1Hit;
  Multicast<const engine::RaycastHit&> OnRay2Hit;
  Multicast<> OnRay1Miss;
  Multicast<> OnRay2Miss;
  RayData ray1data;
  RayData ray2data;

  // Scene JSON: {"ray1data": {...}, "ray2data": {...}}; the events are code-only.
  static void Describe(engine::RecordFields<Raycheck>& f) {
    f.Field("ray1data", &Raycheck::ray1data).Field("ray2data", &Raycheck::ray2data);
  }

  // With the world axes as offset directions.
  bool Ray1Hit(engine::Vec3 origin, engine::Vec3 direction, std::vector<engine::RaycastHit>& hits);
  bool Ray1Hit(engine::Vec3 origin, engine::Vec3 direction, engine::Vec3 offsetXdir, engine::Vec3 offsetYdir,
               engine::Vec3 offsetZdir, std::vector<engine::RaycastHit>& hits);
  bool Ray2Hit(engine::Vec3 origin, engine::Vec3 direction, std::vector<engine::RaycastHit>& hits);
  bool Ray2Hit(engine::Vec3 origin, engine::Vec3 direction, engine::Vec3 offsetXdir, engine::Vec3 offsetYdir,
               engine::Vec3 offsetZdir, std::vector<engine::RaycastHit>& hits);

 private:
  static bool RayHit(const RayData& rayData, const Multicast<const engine::RaycastHit&>& OnHit, const Multicast<>& OnMiss,
                     engine::Vec3 origin, engine::Vec3 direction, engine::Vec3 offsetXdir, engine::Vec3 offsetYdir,
                     engine::Vec3 offsetZdir, std::vector<engine::RaycastHit>& hits);
};
