/*
 * Turns wheel movement into a new time scale each frame, then updates the physics step and the
 * label from that same value. The label is looked up once on the first frame.
 */
#include "util/adjust_time_scale.h"

#include <charconv>
#include <cmath>

#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/time.h"
#include "engine/runtime/type_registry.h"

ENGINE_COMPONENT(AdjustTimeScale) {}

void AdjustTimeScale::BeforeFirstFrame() { textMesh = gameObject().GetComponent<engine::TextLabel>(); }

void AdjustTimeScale::EveryFrame() {
  const float wheel = engine::Input::GetAxis("Mouse ScrollWheel");
  if (wheel == 0) return;
  // Single precision on purpose: the walk down ends at 0.19999993, below the 0.2 floor.
  float scale = engine::Time::timeScale();
  // The limit is tested before the step, so 0.95 still goes up to 1.05.
  if (wheel > 0 && scale < 1)
    scale += 0.1f;
  else if (wheel < 0 && scale >= 0.2f)
    scale += -0.1f;
  engine::Time::SetTimeScale(scale);
  // At scale 0.5 the step is 0.01 game seconds, which again lasts 0.02 real seconds.
  engine::Engine::Current().time().fixedDeltaTime = scale * PHYSICS_STEP;
  if (engine::TextLabel* t = textMesh.get()) t->SetText(Label(scale));
}

void AdjustTimeScale::OnApplicationQuit() {
  engine::Time::SetTimeScale(1);
  engine::Engine::Current().time().fixedDeltaTime = PHYSICS_STEP;
}

// For example, 0.19999993 rounds to 0.2 and reads "Time Scale : 0.2".
std::string AdjustTimeScale::Label(float timeScale) {
  // Midpoint to even, as the default rounding mode does.
  const double rounded = std::nearbyint(static_cast<double>(timeScale) * 100.0) / 100.0;
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, rounded);
  return "Time Scale : " + std::string(buf, end);
}
