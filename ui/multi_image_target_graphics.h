#pragma once
// The list of images a multi-image button tints, kept beside the button on its object.
#include <vector>

#include "engine/runtime/component.h"
#include "engine/ui/image.h"

class MultiImageTargetGraphics : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Image>> targetImages;

  const std::vector<engine::Ref<engine::Image>>& GetTargetImages() const { return targetImages; }
  // Logs "Added images: " and the list's text form ("Image[]"; nothing after the prefix
  // when `images` is null), then keeps the list (an empty one for null).
  void SetTargetImages(const std::vector<engine::Ref<engine::Image>>* images);
};
