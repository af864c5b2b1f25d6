#pragma once
// Immediate-mode overlay labels (developer aids such as a frame-time readout). Components
// add labels from OnOverlay; the desktop, which runs the overlay pass, draws and takes them.
// Overlay rectangles use the overlay's own convention: pixels from the top-left corner, y
// down. Bounded: without a taker only the latest kMax labels are kept.
#include <string>
#include <vector>

#include "engine/runtime/engine.h"
#include "engine/runtime/math.h"
#include "engine/ui/rect_transform.h"

namespace engine {

struct OverlayLabel {
  PixelRect rect;  // from the top-left, y down
  std::string text;
  int fontSize = 12;
  Color color{1, 1, 1, 1};
};

class Overlay : public EngineService {
 public:
  static constexpr size_t kMax = 512;
  static void Label(PixelRect rect, std::string text, int fontSize, Color color);
  // The labels added since the last call, in order.
  static std::vector<OverlayLabel> Take();

 private:
  std::vector<OverlayLabel> labels_;
};

}  // namespace engine
