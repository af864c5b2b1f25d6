#pragma once
// A panel background that shows the blurred scene behind it, taken from a BlurSource.
#include "engine/media/blur_source.h"
#include "engine/runtime/component.h"
#include "engine/runtime/math.h"

namespace engine {

class BlurredBackgroundImage : public Component {
 public:
  // ---- settings
  Ref<BlurSource> source;
  Color color{1, 1, 1, 1};

  void SetSource(BlurSource* s) { source = s; }
  BlurSource* blurSource() const { return source.get(); }
};

}  // namespace engine
