#pragma once
// Keeps an interface's proportions on every screen. Placed on a Canvas object, it lays the
// canvas out in reference pixels (a phone's 1080 x 1920 by default) and scales the result to
// the screen by one factor, so a button a fifth of the screen wide stays a fifth wide.
//   "matchWidthOrHeight": the factor blends the width and height ratios (0 width, 1 height)
//                         in log space, so halfway between 2x and 0.5x is 1x
//   "expand":             the smaller ratio: the whole reference layout stays on the screen
//   "shrink":             the larger ratio: the layout fills the screen, edges may be cut
// Anchors keep working: a canvas on a landscape screen is wider in reference pixels, and
// elements anchored to its edges follow them.
#include "engine/runtime/component.h"
#include "engine/runtime/field_codec.h"
#include "engine/runtime/math.h"

namespace engine {

enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class CanvasScaler : public Component {
 public:
  // ---- settings
  Vec2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0;

  // Screen pixels per reference pixel for a screen of this size (1 for a degenerate input).
  float ScaleFor(float screenWidth, float screenHeight) const;
  float scaleFactor() const;

  // The scale of the canvas that holds `obj` (1 when it has no scaler).
  static float ScaleOf(const GameObject& obj);
};

// Scene JSON: "matchWidthOrHeight", "expand" or "shrink".
template <>
struct FieldCodec<ScreenMatchMode> {
  static const char* Name() { return "screen match mode"; }
  static bool Decode(const nlohmann::json& j, ScreenMatchMode& out, LoadContext&, std::string& err);
};

}  // namespace engine
