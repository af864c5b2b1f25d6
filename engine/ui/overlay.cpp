/*
 * Collects labels in a list held by the current engine's service until Take empties it.
 */
#include "engine/ui/overlay.h"

namespace engine {

void Overlay::Label(PixelRect rect, std::string text, int fontSize, Color color) {
  auto& labels = Engine::Current().Service<Overlay>().labels_;
  // Dropping the oldest before adding keeps the list within kMax.
  if (labels.size() >= kMax) labels.erase(labels.begin());
  labels.push_back({rect, std::move(text), fontSize, color});
}

std::vector<OverlayLabel> Overlay::Take() {
  std::vector<OverlayLabel> out;
  out.swap(Engine::Current().Service<Overlay>().labels_);
  return out;
}

}  // namespace engine
