#pragma once
// Keeps a camera's picture around what matters: every object carrying one of `tags` (the
// player and the level's goal, say), with `margin` world units around them, seen from the
// front (along +z) at a slight downward `pitch` so floors show their top. Each frame it sets
// the camera's distance (from the field of view and the screen's aspect) and position; the
// visible height stays within minHeight..maxHeight, and when everything cannot fit the first
// tag's objects are kept in view. Needs a Camera on the same object; does nothing otherwise.
// Only the pose is set, so what the camera maps to the screen follows at once. No tags: the
// camera is left where its scene put it. The search for the tagged objects is redone only
// when an object may have changed what it finds (see GameObject::findChangeCount).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/math.h"

namespace engine {

class CameraFraming : public Component {
 public:
  // ---- settings
  std::vector<std::string> tags{"Player", "Finish", "Goal"};
  Vec2 margin{2, 3};
  float minHeight = 12;
  float maxHeight = 26;  // beyond this the figures get too small to read on a phone
  float pitch = 8;          // degrees, looking down
  float planeZ = 0;         // the board's plane
  float floorBias = 0.1f;   // share of the height the view is raised by: more sky than ground

  void BeforeFirstFrame() override { Frame(); }
  void EveryFrame() override { Frame(); }
  // Places the camera now.
  void Frame();

 private:
  // The tagged objects found last, kept while no object can have changed what the search finds.
  std::vector<std::pair<GameObject*, size_t>> framed_;
  std::vector<std::string> framedTags_;
  uint64_t framedAt_ = UINT64_MAX;  // the count only grows from 0: no search yet
};

}  // namespace engine
