#pragma once
// A text label on the screen (placed by its object's RectTransform). An outline (in layout
// units, 0 for none) keeps a light text readable over any background.
#include "engine/ui/text_label.h"

namespace engine {

class Text : public TextLabel {
 public:
  // ---- settings
  float outlineWidth = 0;
  Color outlineColor{0, 0, 0, 0.75f};

  static void Register(TypeBuilder<Text>& t) {
    Fields(t);
    t.Field("outlineWidth", &Text::outlineWidth).Field("outlineColor", &Text::outlineColor);
  }
};

}  // namespace engine
