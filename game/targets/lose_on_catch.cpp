/*
 * Listens to the chasers' shared catch event while enabled and turns a catch into a lost level,
 * using the grapple shooter's playing state to tell whether the level is still open.
 */
#include "game/targets/lose_on_catch.h"

#include "engine/runtime/log.h"
#include "engine/runtime/type_registry.h"
#include "game/grapple/grapple_shooter.h"
#include "game/level/level_manager.h"
#include "game/targets/chase_player_in_view.h"

void LoseOnCatch::OnEnable() {
  // A nonzero id marks a live subscription, so enabling twice adds one handler; OnDisable resets
  // it to 0 so the next enable subscribes again.
  if (listenerId_ == 0) listenerId_ = ChasePlayerInView::OnPlayerCaught().Add([this] { OnCaught(); }, this);
}

void LoseOnCatch::OnDisable() {
  if (listenerId_ != 0) ChasePlayerInView::OnPlayerCaught().Remove(listenerId_);
  listenerId_ = 0;
}

void LoseOnCatch::OnCaught() {
  GrappleShooter* shooter = GrappleShooter::Instance();
  if (shooter && !shooter->IsPlaying()) return;  // already past the finish
  if (shooter) shooter->SetPlaying(false);
  if (LevelManager* lm = LevelManager::Instance()) lm->ShowLose();
  else engine::Log::Error("LoseOnCatch: the player was caught but there is no level manager to show the loss");
}

ENGINE_COMPONENT(LoseOnCatch) { t.Op("OnCaught", &LoseOnCatch::OnCaught); }
