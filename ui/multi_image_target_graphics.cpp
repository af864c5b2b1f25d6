/*
 * Holds the image list that MultiImageButton copies before its first frame.
 */
#include "ui/multi_image_target_graphics.h"

#include "engine/runtime/log.h"
#include "engine/runtime/ref_codec.h"
#include "engine/runtime/type_registry.h"

ENGINE_COMPONENT(MultiImageTargetGraphics) { t.Field("targetImages", &MultiImageTargetGraphics::targetImages); }

void MultiImageTargetGraphics::SetTargetImages(const std::vector<engine::Ref<engine::Image>>* images) {
  engine::Log::Info(std::string("Added images: ") + (images ? "Image[]" : ""));
  // Copies the list, so the caller may change or free its own afterwards.
  targetImages = images ? *images : std::vector<engine::Ref<engine::Image>>{};
}
