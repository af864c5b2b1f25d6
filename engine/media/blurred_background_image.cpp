/*
 * Registers the component with its source and color as named fields.
 */
#include "engine/media/blurred_background_image.h"

#include "engine/runtime/game_object.h"

namespace engine {

ENGINE_COMPONENT(BlurredBackgroundImage) {
  t.Field("source", &BlurredBackgroundImage::source).Field("color", &BlurredBackgroundImage::color);
}

}  // namespace engine
