/*
 * Keeps an image's tint as a fade between two colours with a start time and a duration. Nothing is
 * updated per frame: starting a fade stores these values and reading the tint interpolates them.
 */
#include "engine/ui/image.h"

#include "engine/runtime/engine.h"
#include "engine/runtime/type_registry.h"

namespace engine {

ENGINE_COMPONENT(Image) {
  t.Field("sprite", &Image::sprite).Field("color", &Image::color).Field("raycastTarget", &Image::raycastTarget);
}

double Image::Now(bool unscaled) const {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return 0;
  return unscaled ? e->time().unscaledTime : e->time().time;
}

Color Image::tintColor() const {
  if (duration_ <= 0) return to_;
  // A 0.1 s fade started at 2.0 and read at 2.05 gives 0.5.
  double f = (Now(unscaled_) - start_) / duration_;
  return Color::Lerp(from_, to_, static_cast<float>(f));
}

void Image::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
  // Read before the fade fields are overwritten, so a fade that interrupts another starts from the
  // tint reached so far and does not jump.
  Color current = tintColor();
  if (!useAlpha) target.a = current.a;
  from_ = current;
  to_ = target;
  unscaled_ = ignoreTimeScale;
  start_ = Now(ignoreTimeScale);
  duration_ = duration > 0 ? duration : 0;
}

void Image::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  Color c = tintColor();
  c.a = alpha;
  CrossFadeColor(c, duration, ignoreTimeScale, true);
}

}  // namespace engine
