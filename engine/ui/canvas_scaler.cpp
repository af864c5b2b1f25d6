/*
 * Works out the single factor between reference pixels and screen pixels. ScaleOf climbs from an
 * object to its canvases, scaleFactor supplies the current screen size, and ScaleFor does the
 * arithmetic from the sizes and the match mode. Decode reads that mode from JSON.
 */
#include "engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/application.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/type_registry.h"
#include "engine/ui/canvas.h"

namespace engine {

ENGINE_COMPONENT(CanvasScaler) {
  t.Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::ScaleFor(float w, float h) const {
  const float rw = referenceResolution.x, rh = referenceResolution.y;
  // Written as negated comparisons so that NaN is caught too. Past this point both ratios are
  // positive, which log2 and callers dividing by the scale rely on.
  if (!(w > 0) || !(h > 0) || !(rw > 0) || !(rh > 0)) return 1;
  const float sx = w / rw, sy = h / rh;
  if (screenMatchMode == ScreenMatchMode::Shrink) return std::max(sx, sy);
  if (screenMatchMode == ScreenMatchMode::MatchWidthOrHeight) {
    // A non-finite blend counts as 0 (width only), since clamp would let NaN through.
    const float m = std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.f, 0.f, 1.f);
    // For a 540 x 1920 screen and the default reference, sx is 0.5 and sy is 1; a blend of 0.5
    // gives 2^-0.5, about 0.71.
    return std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
  }
  return std::min(sx, sy);
}

float CanvasScaler::scaleFactor() const {
  if (!enabled()) return 1;
  return ScaleFor(static_cast<float>(Application::screenWidth()), static_cast<float>(Application::screenHeight()));
}

float CanvasScaler::ScaleOf(const GameObject& obj) {
  // The outermost canvas decides: a nested canvas is laid out inside its parent's units.
  float scale = 1;
  // The walk does not stop at the first hit, so the last scaler found wins. A disabled one on an
  // outer canvas still sets 1.
  for (const GameObject* o = &obj; o; o = o->parentObject())
    if (o->GetComponent<Canvas>())
      if (auto* s = o->GetComponent<CanvasScaler>()) scale = s->scaleFactor();
  return scale;
}

bool FieldCodec<ScreenMatchMode>::Decode(const nlohmann::json& j, ScreenMatchMode& out, LoadContext&, std::string& err) {
  static const std::pair<const char*, ScreenMatchMode> kModes[] = {{"matchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                                                   {"expand", ScreenMatchMode::Expand},
                                                                   {"shrink", ScreenMatchMode::Shrink}};
  if (j.is_string())
    for (auto [name, mode] : kModes)
      if (j.get<std::string>() == name) {
        out = mode;
        return true;
      }
  // `out` keeps its old value on failure.
  err = "expected matchWidthOrHeight, expand or shrink, got " + j.dump();
  return false;
}

}  // namespace engine
