#pragma once
// One finger on the screen, as the touch package reports it. Screen positions are pixels with
// the origin at the bottom-left corner of the screen, y up (the camera's screen space).
#include "engine/runtime/math.h"

namespace engine {

class Camera;

struct Finger {
  int index = 0;
  Vec2 screenPosition;      // where it is now
  Vec2 lastScreenPosition;  // where it was at the previous input phase (= now on its first)
  Vec2 startScreenPosition; // where it went down
  float age = 0;            // unscaled seconds since it went down
  bool down = false;        // went down during this input phase
  bool up = false;          // went up during this input phase (its last report)

  Vec2 ScreenDelta() const { return screenPosition - lastScreenPosition; }
  // Movement since the last frame divided by the screen's shorter side in pixels, so that a
  // drag means the same on every screen size (0.01 = 1 % of the shorter side).
  Vec2 ScaledDelta() const;
  // The world point under the finger at `depth` in front of `camera` (the main camera when
  // null). With no camera at all it logs an error and answers the zero vector.
  Vec3 GetWorldPosition(float depth, const Camera* camera = nullptr) const;
  Vec3 GetLastWorldPosition(float depth, const Camera* camera = nullptr) const;
};

}  // namespace engine
