/*
 * Reads keyframed curves from JSON and samples them at a given time. Loading checks each field's
 * type and the order of the keys, and turns the three numbers of a key into a rotation once, so
 * sampling only blends. For playback a caller first maps played seconds into the clip with
 * ClipTime, then samples each curve at that time; the curves themselves neither wrap nor know the
 * clip's length.
 */
#include "engine/media/animation_clip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Index of the last key at or before `time` (0 before the first).
size_t KeyBefore(const std::vector<AnimationCurve::Key>& keys, float time) {
  // upper_bound finds the first key later than `time`, so the one before it is wanted: with keys
  // at 0, 0.5 and 1 and time 0.5 it points at index 2 and the result is 1. Of several keys at one
  // time the last is chosen. The keys must be sorted and not empty.
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const AnimationCurve::Key& k) { return t < k.time; });
  return it == keys.begin() ? 0 : static_cast<size_t>(it - keys.begin()) - 1;
}

float Blend(const AnimationCurve::Key& a, const AnimationCurve::Key& b, float time) {
  float span = b.time - a.time;
  // The clamp holds the first key for times before it, where the fraction would be negative. Two
  // keys at the same time have no span, and 0 avoids the division.
  return span > 0 ? Clamp01((time - a.time) / span) : 0.f;
}

bool ReadVec3(const nlohmann::json& j, Vec3& out) {
  if (!j.is_array() || j.size() != 3) return false;
  for (auto& v : j)
    if (!v.is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  return true;
}

}  // namespace

Quat AnimationCurve::SampleRotation(float time) const {
  if (keys.empty()) return {};
  size_t i = KeyBefore(keys, time);
  // On or past the last key there is no partner to blend with, so that key holds.
  if (i + 1 >= keys.size()) return keys[i].rotation;
  return Quat::Slerp(keys[i].rotation, keys[i + 1].rotation, Blend(keys[i], keys[i + 1], time));
}

Vec3 AnimationCurve::SamplePosition(float time) const {
  if (keys.empty()) return {};
  size_t i = KeyBefore(keys, time);
  if (i + 1 >= keys.size()) return keys[i].value;
  return Lerp(keys[i].value, keys[i + 1].value, Blend(keys[i], keys[i + 1], time));
}

float AnimationClip::ClipTime(float seconds) const {
  if (length <= 0) return 0;
  if (!loop) return std::clamp(seconds, 0.f, length);
  // fmod keeps the sign of its first argument: with length 1, -0.25 stays -0.25 and the next line
  // moves it to 0.75.
  float t = std::fmod(seconds, length);
  return t < 0 ? t + length : t;
}

bool AnimationClip::FromJson(const nlohmann::json& j, const std::string& where, AnimationClip& out,
                             std::string& err) {
  // On failure `out` may already hold the fields and curves read so far, so a caller must discard
  // it.
  auto fail = [&](const std::string& why) {
    err = where + ": " + why;
    return false;
  };
  if (!j.is_object()) return fail("a clip must be an object");
  if (j.contains("length")) {
    if (!j["length"].is_number() || j["length"].get<float>() <= 0) return fail("'length' must be a positive number");
    out.length = j["length"].get<float>();
  }
  if (j.contains("loop")) {
    if (!j["loop"].is_boolean()) return fail("'loop' must be true or false");
    out.loop = j["loop"].get<bool>();
  }
  const nlohmann::json& curves = j.contains("curves") ? j["curves"] : nlohmann::json::array();
  if (!curves.is_array()) return fail("'curves' must be a list");
  for (size_t c = 0; c < curves.size(); ++c) {
    const nlohmann::json& cj = curves[c];
    std::string at = "curve " + std::to_string(c);
    if (!cj.is_object() || !cj.contains("bone") || !cj["bone"].is_string()) return fail(at + ": needs a 'bone' path");
    AnimationCurve curve;
    curve.bone = cj["bone"].get<std::string>();
    std::string prop = cj.value("property", std::string("rotation"));
    if (prop == "position") curve.property = AnimationCurve::Property::Position;
    else if (prop != "rotation") return fail(at + ": 'property' must be \"rotation\" or \"position\"");
    if (!cj.contains("keys") || !cj["keys"].is_array() || cj["keys"].empty())
      return fail(at + " ('" + curve.bone + "'): needs a non-empty 'keys' list");
    for (auto& kj : cj["keys"]) {
      AnimationCurve::Key k;
      if (!kj.is_array() || kj.size() != 2 || !kj[0].is_number() || !ReadVec3(kj[1], k.value))
        return fail(at + " ('" + curve.bone + "'): a key is [time, [x, y, z]]");
      k.time = kj[0].get<float>();
      // Equal times are accepted and make a jump: sampling at that time takes the later key.
      if (!curve.keys.empty() && k.time < curve.keys.back().time)
        return fail(at + " ('" + curve.bone + "'): keys must be in time order");
      k.rotation = Quat::Euler(k.value);
      curve.keys.push_back(k);
    }
    out.curves.push_back(std::move(curve));
  }
  return true;
}

}  // namespace engine
