/*
 * Drives a hand picture from touch events and the mouse. Finger down and up switch the look and
 * the isTouching flag, and that flag decides whether EveryFrame may place the hand from the mouse.
 * Finger updates and mouse positions both end in PlaceAt. The touch events are static, so the
 * handler ids are kept from BeforeFirstFrame until OnDestroyed removes them.
 */
#include "ui/hand_display.h"

#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/input/touch.h"
#include "engine/media/camera.h"
#include "engine/runtime/application.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/ref_codec.h"
#include "engine/runtime/type_registry.h"
#include "engine/ui/canvas_scaler.h"

ENGINE_COMPONENT(HandDisplay) {
  t.Field("hand", &HandDisplay::hand)
      .Field("handImg", &HandDisplay::handImg)
      .Field("noTouchSprite", &HandDisplay::noTouchSprite)
      .Field("touchSprite", &HandDisplay::touchSprite)
      .Field("noTouchScale", &HandDisplay::noTouchScale)
      .Field("touchScale", &HandDisplay::touchScale)
      .Field("isTouching", &HandDisplay::isTouching);
}

void HandDisplay::BeforeFirstFrame() {
  engine::KeepAcrossSceneLoads(&gameObject());
  downId_ = engine::Touch::OnFingerDown().Add([this](const engine::Finger& f) { OnFingerDown(f); }, this);
  upId_ = engine::Touch::OnFingerUp().Add([this](const engine::Finger& f) { OnFingerUp(f); }, this);
  updateId_ = engine::Touch::OnFingerUpdate().Add([this](const engine::Finger& f) { OnFingerUpdate(f); }, this);
  engine::Cursor::SetVisible(false);
  Look(noTouchScale, noTouchSprite);
}

void HandDisplay::OnDestroyed() {
  // A zero downId_ means BeforeFirstFrame did not bind the handlers, so there is nothing to
  // remove. With no current engine, as at shutdown, the touch events are left alone.
  if (!downId_ || !engine::Engine::CurrentOrNull()) return;
  engine::Touch::OnFingerDown().Remove(downId_);
  engine::Touch::OnFingerUp().Remove(upId_);
  engine::Touch::OnFingerUpdate().Remove(updateId_);
}

// Picture and transform are checked separately, so a hand with just one of them set still changes
// in part.
void HandDisplay::Look(engine::Vec3 scale, const std::string& sprite) {
  if (engine::RectTransform* h = hand.get()) h->transform().SetLocalScale(scale);
  if (engine::Image* img = handImg.get()) img->SetSprite(sprite);
}

void HandDisplay::OnFingerDown(const engine::Finger&) {
  Look(touchScale, touchSprite);
  isTouching = true;
}

// Runs for whichever finger lifts: with two fingers down, the first to leave already brings back
// the idle look and the mouse position.
void HandDisplay::OnFingerUp(const engine::Finger&) {
  Look(noTouchScale, noTouchSprite);
  isTouching = false;
}

void HandDisplay::OnFingerUpdate(const engine::Finger& finger) {
  engine::RectTransform* h = hand.get();
  if (!h) return;
  const float w = static_cast<float>(engine::Application::screenWidth());
  const float hgt = static_cast<float>(engine::Application::screenHeight());
  const engine::Vec2 p = finger.screenPosition;
  // The viewport point of (x·W, y·H): (x, y) for a camera that fills the screen.
  engine::Vec3 v{p.x, p.y, 0};
  if (engine::Camera* cam = engine::Camera::main()) v = cam->ScreenToViewportPoint({p.x * w, p.y * hgt, 0});
  PlaceAt({v.x, v.y});
}

void HandDisplay::EveryFrame() {
  // While touching, the mouse position must not overwrite the place set by the finger updates.
  if (isTouching) return;
  const engine::Vec3 m = engine::Input::mousePosition();
  PlaceAt({m.x, m.y});
}

void HandDisplay::PlaceAt(engine::Vec2 screenPixels) {
  engine::RectTransform* h = hand.get();
  if (!h) return;
  // A scaled canvas lays the hand out in its own units: divided back, it stays under the finger.
  const float scale = engine::CanvasScaler::ScaleOf(h->gameObject());
  // With a canvas scale of 2, the mouse at (400, 300) gives an anchored position of (200, 150),
  // which the canvas draws at (400, 300) again.
  h->anchoredPosition = screenPixels * (1 / scale);
}
