#pragma once
// An interface image: a sprite (path under assets/) drawn in `color` times its tint.
// CrossFadeColor moves the tint (white at start) to a colour over a duration, in game time or
// unscaled time; `color` itself is left alone, as buttons tint their graphics this way.
// The tint is computed from the clock when read, so it is exact whatever the frame rate.
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/math.h"

namespace engine {

class Image : public Component {
 public:
  // ---- settings
  std::string sprite;
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  void SetSprite(const std::string& s) { sprite = s; }
  // `useAlpha` false keeps the tint's alpha.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
  Color tintColor() const;
  // The tint the current fade ends at.
  Color targetTintColor() const { return to_; }
  Color displayedColor() const { return color * tintColor(); }

 private:
  double Now(bool unscaled) const;
  Color from_{1, 1, 1, 1}, to_{1, 1, 1, 1};
  double start_ = 0;
  float duration_ = 0;
  bool unscaled_ = true;
};

}  // namespace engine
