#pragma once
// An enemy that stands until it sees the player, then runs straight at it (a direct
// placement each physics step, through anything) and catches it within catchDistance.
//
// One catch per level: the shared flag is set by the first chaser to arrive, which raises
// OnPlayerCaught once; every chaser's handler stops its running animation and the flag stops
// all of them. Each chaser's set-up clears the flag, so a newly loaded level starts uncaught.
// A chaser whose animator has been switched off (killed into a ragdoll) removes its own chase
// component; the step that notices it still runs.
#include "engine/media/animator.h"
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/event.h"
#include "game/targets/player_in_view_check.h"

class ChasePlayerInView : public engine::Component {
 public:
  // Raised once when any chaser catches the player. Both this and the flag below belong to
  // the running engine, so a second engine (a test, a tool) never shares a level's catch.
  static engine::Event<>& OnPlayerCaught();
  static bool CaughtPlayer();

  // ---- settings
  float runSpeed = 5;
  float catchDistance = 5;
  float rotSmoothing = 5;
  engine::Ref<engine::Animator> animator;

  // ---- state
  engine::Ref<PlayerInViewCheck> viewCheck;
  bool foundPlayer = false;
  int running = 0;

  ChasePlayerInView();

  void ChasePlayerInView_OnPlayerCaught();

  void BeforeFirstFrame() override;
  void EveryPhysicsStep() override;
  void OnDestroyed() override;

 private:
  static bool& _caughtPlayer();
  int caughtId_ = 0;
};
