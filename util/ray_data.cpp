#include "util/ray_data.h"

#include <algorithm>

#include "engine/runtime/ref_codec.h"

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
  Vec3 o = origin + offsetXdir.Normalized() * off.x + offsetYdir.Normalized() * off.y + offsetZdir.Normalized() * off.z;
  return Ray(o, rayDir);
}

namespace {
template <class T>
bool Member(const nlohmann::json& j, const char* name, T& out, engine::LoadContext& ctx, std::string& err) {
  auto it = j.find(name);
  if (it == j.end()) return true;
  if (engine::FieldCodec<T>::Decode(*it, out, ctx, err)) return true;
  err = std::string("member '") + name + "': " + err;
  return false;
}
}  // namespace

bool engine::FieldCodec<RayData>::Decode(const nlohmann::json& j, RayData& out, LoadContext& ctx, std::string& err) {
  if (!j.is_object()) return detail::Fail(err, "an object of ray settings", j);
  static const char* const known[] = {"originTransform", "offset",   "length",        "layerMask",       "isMultiRay",
                                      "multiRaySteps",   "debugRay", "debugRayColor", "debugRayLifetime"};
  for (const auto& [key, value] : j.items()) {
    if (std::find(std::begin(known), std::end(known), key) == std::end(known)) {
      err = "unknown member '" + key + "'";
      return false;
    }
  }
  return Member(j, "originTransform", out.originObject, ctx, err) && Member(j, "offset", out.offset, ctx, err) &&
         Member(j, "length", out.length, ctx, err) && Member(j, "layerMask", out.layerMask, ctx, err) &&
         Member(j, "isMultiRay", out.isMultiRay, ctx, err) && Member(j, "multiRaySteps", out.multiRaySteps, ctx, err) &&
         Member(j, "debugRay", out.debugRay, ctx, err) && Member(j, "debugRayColor", out.debugRayColor, ctx, err) &&
         Member(j, "debugRayLifetime", out.debugRayLifetime, ctx, err);
}
