#pragma once
// The blur source on the main camera: what blurred-background images show behind them.
// Headless it keeps its settings and a render texture of the screen's size at creation.
#include <memory>

#include "engine/media/render_texture.h"
#include "engine/runtime/component.h"

namespace engine {

class BlurSource : public Component {
 public:
  // ---- settings
  int iterations = 3;
  int downsample = 2;
  float blurSize = 3;

  // The blurred picture (created on first use).
  std::shared_ptr<RenderTexture> texture();

 private:
  std::shared_ptr<RenderTexture> texture_;
};

}  // namespace engine
