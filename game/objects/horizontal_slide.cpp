/*
 * Splits the slide between two callbacks: the touch handler leaves the latest drag in `move`, and
 * EveryFrame spends it. Both do nothing until SetAllowMove turns movement on.
 */
#include "game/objects/horizontal_slide.h"

#include <cmath>

#include "engine/input/touch.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/time.h"
#include "game/objects/extension_methods.h"

void HorizontalSlide::BeforeFirstFrame() {
  updateId_ = engine::Touch::OnFingerUpdate().Add([this](const engine::Finger& f) { OnFingerUpdate(f); }, this);
}

void HorizontalSlide::OnDestroyed() {
  if (updateId_ != 0) engine::Touch::OnFingerUpdate().Remove(updateId_);
  updateId_ = 0;
}

void HorizontalSlide::OnFingerUpdate(const engine::Finger& finger) {
  if (!allowMove_) return;
  float dx = finger.ScaledDelta().x;
  // A drag that is too small leaves the waiting movement as it was and does not cancel it.
  if (std::fabs(dx) < minDistance) return;
  move = dx;
}

void HorizontalSlide::EveryFrame() {
  if (!allowMove_ || move == 0) return;
  // A drag of 20 in a 0.02 second frame at speed 5 moves the object 2 units before clamping. The
  // default limits of 0 and 0 would hold x at 0.
  ExtensionMethods::SlideXWithLimit(gameObject(), move * engine::Time::deltaTime() * moveSpeed, limits);
  move = 0;
}

ENGINE_COMPONENT(HorizontalSlide) {
  t.Field("minDistance", &HorizontalSlide::minDistance)
      .Field("moveSpeed", &HorizontalSlide::moveSpeed)
      .Field("limits", &HorizontalSlide::limits);
}
