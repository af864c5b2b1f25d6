#pragma once
// A colour gradient: colour keys and alpha keys over 0..1, evaluated separately and blended
// linearly (the "fixed" mode holds each key's colour until the next key instead).
// Before the first key and after the last the end key holds; no colour key reads white, no
// alpha key reads opaque.
//
// Scene JSON: {"colors": [[time, colour], ...], "alphas": [[time, alpha], ...],
// "mode": "blend" | "fixed"}, a colour in any colour form ("#ff8000", [1, 0.5, 0]); every
// member optional. Written back with colours as [r, g, b, a].
#include <string>
#include <vector>

#include "engine/runtime/field_codec.h"

namespace engine {

struct Gradient {
  struct ColorKey {
    float time = 0;
    Color color;
    bool operator==(const ColorKey&) const = default;
  };
  struct AlphaKey {
    float time = 0;
    float alpha = 1;
    bool operator==(const AlphaKey&) const = default;
  };
  enum class Mode { Blend, Fixed };
  std::vector<ColorKey> colorKeys;  // by time
  std::vector<AlphaKey> alphaKeys;  // by time
  Mode mode = Mode::Blend;

  Color Evaluate(float t) const;
  bool operator==(const Gradient&) const = default;
};

template <>
struct FieldCodec<Gradient> {
  static const char* Name() { return "gradient"; }
  static bool Decode(const nlohmann::json& j, Gradient& out, LoadContext& ctx, std::string& err);
  static bool Encode(const Gradient& g, nlohmann::json& out, EncodeContext& ctx, std::string& err);
};

}  // namespace engine
