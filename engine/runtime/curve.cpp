/*
 * Evaluates keyed curves and converts them to and from scene JSON. Evaluate finds its segment by
 * binary search, so it relies on keys being sorted by time. AddKey keeps that order, and Decode
 * adds its keys through it, so a scene may list them in any order.
 */
#include "engine/runtime/curve.h"

#include <algorithm>

namespace engine {

float Curve::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  // These two early returns also guarantee that the search below finds a key with another before
  // it.
  if (t >= keys.back().time) return keys.back().value;
  // The segment whose end is the first key after t.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  const Key& a = *(next - 1);
  const Key& b = *next;
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  // Progress through the segment, 0 to 1. Tangents are slopes per unit of time, so they are scaled
  // by dt below. With flat tangents from (0, 0) to (2, 10), t = 0.5 gives s = 0.25, h01 = 0.15625
  // and a result of 1.5625.
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

void Curve::AddKey(Key k) {
  auto at = std::upper_bound(keys.begin(), keys.end(), k.time, [](float v, const Key& x) { return v < x.time; });
  keys.insert(at, k);
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero, so the slope is then 0. The keys are stored as given, so t0
  // must not exceed t1.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  Curve c;
  c.keys = {{t0, v0, slope, slope}, {t1, v1, slope, slope}};
  return c;
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
  Curve c;
  c.keys = {{t0, v0, 0, 0}, {t1, v1, 0, 0}};
  return c;
}

bool FieldCodec<Curve>::Decode(const nlohmann::json& j, Curve& out, LoadContext& ctx, std::string& err) {
  if (!j.is_object()) return detail::Fail(err, "a curve {\"keys\": [[time, value], ...]}", j);
  for (auto& [k, v] : j.items())
    if (k != "keys") {
      err = "unknown curve member '" + k + "'";
      return false;
    }
  // Built aside, so a failure partway leaves out unchanged. Without "keys" the result is an empty
  // curve.
  Curve c;
  if (j.contains("keys")) {
    const auto& keys = j["keys"];
    if (!keys.is_array()) return detail::Fail(err, "a list of keys", keys);
    for (size_t i = 0; i < keys.size(); ++i) {
      const auto& k = keys[i];
      Curve::Key key;
      std::string at = "key " + std::to_string(i) + ": ";
      if (k.is_array()) {
        // A two-number key fills only time and value; the tangents stay 0.
        float f[4] = {0, 0, 0, 0};
        if (k.size() != 2 && k.size() != 4) {
          err = at + "expected [time, value] or [time, value, inTangent, outTangent]";
          return false;
        }
        if (!detail::DecodeFloats(k, f, k.size(), err)) {
          err = at + err;
          return false;
        }
        key = {f[0], f[1], f[2], f[3]};
      } else if (k.is_object()) {
        static const char* names[] = {"time", "value", "inTangent", "outTangent"};
        float* slots[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
        for (auto& [name, v] : k.items()) {
          int n = 0;
          while (n < 4 && name != names[n]) ++n;
          // The search ran past the last name, so the member is unknown.
          if (n == 4) {
            err = at + "unknown key member '" + name + "'";
            return false;
          }
          if (!FieldCodec<float>::Decode(v, *slots[n], ctx, err)) {
            err = at + "'" + name + "': " + err;
            return false;
          }
        }
      } else {
        err = at + "expected a key [time, value, inTangent, outTangent], got " + JsonTypeName(k);
        return false;
      }
      c.AddKey(key);
    }
  }
  out = std::move(c);
  return true;
}

bool FieldCodec<Curve>::Encode(const Curve& c, nlohmann::json& out, EncodeContext&, std::string&) {
  nlohmann::json keys = nlohmann::json::array();
  for (const auto& k : c.keys) keys.push_back(detail::Floats({k.time, k.value, k.inTangent, k.outTangent}));
  out = {{"keys", keys}};
  return true;
}

}  // namespace engine
