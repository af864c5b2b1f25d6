/*
 * Smooths the unscaled frame time once per frame and formats that average whenever the overlay is
 * drawn.
 */
#include "util/fps_display.h"

#include <cstdio>

#include "engine/runtime/application.h"
#include "engine/runtime/time.h"
#include "engine/runtime/type_registry.h"
#include "engine/ui/overlay.h"

ENGINE_COMPONENT(FPSDisplay) {}

// The average starts at 0 and climbs: with steady 16 ms frames it reads 1.6 ms after the first.
void FPSDisplay::EveryFrame() { deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f; }

std::string FPSDisplay::Text() const {
  const float msec = deltaTime * 1000.0f;
  const float fps = 1.0f / deltaTime;
  char buf[64];
  if (deltaTime > 0)
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", static_cast<double>(msec), static_cast<double>(fps));
  else
    std::snprintf(buf, sizeof buf, "%.1f ms (∞ fps)", static_cast<double>(msec));
  return buf;
}

void FPSDisplay::OnOverlay() {
  const int w = engine::Application::screenWidth(), h = engine::Application::screenHeight();
  // Integer arithmetic rounds down: a height of 1080 gives 21.
  const int size = h * 2 / 100;
  engine::Overlay::Label({0, 0, static_cast<float>(w), static_cast<float>(size)}, Text(), size, {0, 0, 0.5f, 1});
}
