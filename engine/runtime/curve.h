#pragma once
// A scalar curve of keys with in and out tangents (an easing, a fade over progress 0..1).
//
// Evaluate(t): before the first key and after the last the end key's value holds; between
// two keys a cubic Hermite segment through both values, leaving the first with its out
// tangent and reaching the second with its in tangent (slopes in value per unit of time).
// One key is a constant; no key reads 0. Keys are kept sorted by time (equal times keep
// their order: a jump).
//
// Scene JSON: {"keys": [[time, value], [time, value, inTangent, outTangent], ...]} or keys as
// objects {"time": 0, "value": 1, "inTangent": 0, "outTangent": 0} (tangents default to 0);
// written back as [time, value, inTangent, outTangent] lists.
#include <string>
#include <vector>

#include "engine/runtime/field_codec.h"

namespace engine {

struct Curve {
  struct Key {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
    bool operator==(const Key&) const = default;
  };
  std::vector<Key> keys;

  float Evaluate(float t) const;
  // Adds a key in time order.
  void AddKey(Key k);
  // A straight line from (t0, v0) to (t1, v1): both tangents the line's slope.
  static Curve Linear(float t0, float v0, float t1, float v1);
  // Flat tangents from (t0, v0) to (t1, v1): a smooth start and stop.
  static Curve EaseInOut(float t0, float v0, float t1, float v1);
  bool operator==(const Curve&) const = default;
};

template <>
struct FieldCodec<Curve> {
  static const char* Name() { return "curve"; }
  static bool Decode(const nlohmann::json& j, Curve& out, LoadContext& ctx, std::string& err);
  static bool Encode(const Curve& c, nlohmann::json& out, EncodeContext& ctx, std::string& err);
};

}  // namespace engine
