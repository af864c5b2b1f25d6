/*
 * Registers the blur settings as fields and hands out one render texture, made on first request.
 */
#include "engine/media/blur_source.h"

#include "engine/runtime/application.h"
#include "engine/runtime/type_registry.h"

namespace engine {

ENGINE_COMPONENT(BlurSource) {
  t.Field("iterations", &BlurSource::iterations)
      .Field("downsample", &BlurSource::downsample)
      .Field("blurSize", &BlurSource::blurSize);
}

// The size is fixed at the first call: a 1080 by 1920 screen with downsample 2 gives 540 by 960.
std::shared_ptr<RenderTexture> BlurSource::texture() {
  if (!texture_) {
    int d = downsample > 0 ? downsample : 1;
    texture_ = std::make_shared<RenderTexture>(Application::screenWidth() / d, Application::screenHeight() / d, 0);
    texture_->name = "Blur";
  }
  return texture_;
}

}  // namespace engine
