/*
 * Converts a finger's pixel positions into screen-independent movement and world points, using the
 * current screen size and camera at the time of the call.
 */
#include "engine/input/finger.h"

#include <algorithm>

#include "engine/media/camera.h"
#include "engine/runtime/application.h"
#include "engine/runtime/log.h"

namespace engine {

namespace {
Vec3 WorldAt(Vec2 screen, float depth, const Camera* camera) {
  if (!camera) camera = Camera::main();
  if (!camera) {
    Log::Error("Touch: no camera to find the world point under a finger (none tagged MainCamera)");
    return {};
  }
  return camera->ScreenToWorldPoint({screen.x, screen.y, depth});
}
}  // namespace

Vec2 Finger::ScaledDelta() const {
  float side = static_cast<float>(std::min(Application::screenWidth(), Application::screenHeight()));
  // Avoids dividing by zero when the screen has no size.
  if (side <= 0) return {};
  // On a 1080 x 1920 screen the shorter side is 1080, so a 54-pixel move gives 0.05.
  return ScreenDelta() * (1.f / side);
}

Vec3 Finger::GetWorldPosition(float depth, const Camera* camera) const {
  return WorldAt(screenPosition, depth, camera);
}

Vec3 Finger::GetLastWorldPosition(float depth, const Camera* camera) const {
  return WorldAt(lastScreenPosition, depth, camera);
}

}  // namespace engine
