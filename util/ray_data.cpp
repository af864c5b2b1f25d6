/*
 * Places ray origins by moving a point along three directions; the shorter GetRay overloads fill
 * in defaults for the last.
 */
#include "util/ray_data.h"

using engine::Vec3;

Vec3 RayData::GetLerpedOrigin(Vec3 origin, Vec3 offsetXdir, Vec3 offsetYdir, Vec3 offsetZdir, float t) const {
  t = engine::Clamp01(t);
  return origin + (offsetXdir * offset.x + offsetYdir * offset.y + offsetZdir * offset.z) * t;
}

Ray RayData::GetRay(Vec3 origin, Vec3 dir) const {
  return GetRay(origin, Vec3::Right(), Vec3::Up(), Vec3::Forward(), dir, offset);
}

Ray RayData::GetRay(Vec3 origin, Vec3 offsetXdir, Vec3 offsetYdir, Vec3 offsetZdir, Vec3 rayDir) const {
  return GetRay(origin, offsetXdir, offsetYdir, offsetZdir, rayDir, offset);
}

Ray RayData::GetRay(Vec3 origin, Vec3 offsetXdir, Vec3 offsetYdir, Vec3 offsetZdir, Vec3 rayDir, Vec3 off) const {
  // Only the offset sets the distance: direction (2, 0, 0) with off.x 3 moves the origin by 3,
  // whereas GetLerpedOrigin at t = 1 moves it by 6.
  Vec3 o = origin + offsetXdir.Normalized() * off.x + offsetYdir.Normalized() * off.y + offsetZdir.Normalized() * off.z;
  return Ray(o, rayDir);
}
