#pragma once
// The colours a button tints its graphic with, per visual state.
#include "engine/runtime/field_codec.h"
#include "engine/runtime/math.h"

namespace engine {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.961f, 0.961f, 0.961f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color selectedColor{0.961f, 0.961f, 0.961f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};

// Scene JSON: an object with any of the members above; unknown members are refused.
template <>
struct FieldCodec<ColorBlock> {
  static const char* Name() { return "colour set"; }
  static bool Decode(const nlohmann::json& j, ColorBlock& out, LoadContext& ctx, std::string& err);
};

}  // namespace engine
