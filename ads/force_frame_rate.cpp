/*
 * Applies the target once before the first frame; ForceFPS is also registered as an operation, so
 * it can be applied again.
 */
#include "ads/force_frame_rate.h"

#include "engine/runtime/time.h"

ENGINE_COMPONENT(ForceFrameRate) {
  ForceFrameRate::RegisterSettings(t);
  t.Op("ForceFPS", &ForceFrameRate::ForceFPS);
}

void ForceFrameRate::BeforeFirstFrame() {
  engine::Time::SetVSyncCount(0);
  ForceFPS();
}

void ForceFrameRate::ForceFPS() { engine::Time::SetTargetFrameRate(_fpsTarget); }
