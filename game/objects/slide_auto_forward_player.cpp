/*
 * Listens for any finger going down and, while the run is off, turns it on through
 * ChangeAllowMove, which keeps both sibling components in step with its own flag.
 */
#include "game/objects/slide_auto_forward_player.h"

#include "engine/input/touch.h"

void SlideAutoForwardPlayer::BeforeFirstFrame() {
  slide = gameObject().GetComponent<HorizontalSlide>();
  autoForward = gameObject().GetComponent<AutoForward>();
  downId_ = engine::Touch::OnFingerDown().Add([this](const engine::Finger& f) { OnFingerDown(f); }, this);
}

void SlideAutoForwardPlayer::OnDestroyed() {
  // The handler captures this, so it must go before the object does; 0 means nothing is
  // subscribed.
  if (downId_ != 0) engine::Touch::OnFingerDown().Remove(downId_);
  downId_ = 0;
}

void SlideAutoForwardPlayer::OnFingerDown(const engine::Finger&) {
  if (!allowMove_) ChangeAllowMove(true);
}

void SlideAutoForwardPlayer::ChangeAllowMove(bool status) {
  allowMove_ = status;
  if (slide) slide->SetAllowMove(status);
  if (autoForward) autoForward->SetAllowMove(status);
}

ENGINE_COMPONENT(SlideAutoForwardPlayer) { t.Op("ChangeAllowMove", &SlideAutoForwardPlayer::ChangeAllowMove); }
