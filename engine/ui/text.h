#pragma once
// A text label on the screen (placed by its object's RectTransform).
#include "engine/ui/text_label.h"

namespace engine {

class Text : public TextLabel {
 public:
  static void Register(TypeBuilder<Text>& t) { Fields(t); }
};

}  // namespace engine
