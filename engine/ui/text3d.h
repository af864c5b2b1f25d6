#pragma once
// A text label in the world, at its object's position, facing along its forward axis.
#include "engine/ui/text_label.h"

namespace engine {

class Text3D : public TextLabel {
 public:
  float characterSize = 0.1f;  // world units per font point

  static void Register(TypeBuilder<Text3D>& t) {
    Fields(t);
    t.Field("characterSize", &Text3D::characterSize);
  }
};

}  // namespace engine
