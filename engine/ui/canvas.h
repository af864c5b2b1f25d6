#pragma once
// The root of a screen-space interface: its rectangle is the whole screen, in pixels, origin
// bottom-left. Canvases draw in sortingOrder, then creation order.
#include "engine/runtime/component.h"

namespace engine {

class Canvas : public Component {
 public:
  int sortingOrder = 0;
};

}  // namespace engine
