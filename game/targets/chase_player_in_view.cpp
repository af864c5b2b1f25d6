/*
 * Drives a chaser through waiting, chasing and stopping, one physics step at a time. It waits
 * until its PlayerInViewCheck reports the player, then turns and moves toward the player until
 * within catchDistance. The catch is shared through CatchState: the chaser that makes it sets the
 * flag and raises the event, after which the others stop moving and drop their running animation
 * too.
 */
#include "game/targets/chase_player_in_view.h"

#include <algorithm>

#include "engine/runtime/engine.h"
#include "engine/runtime/per_engine.h"
#include "engine/runtime/time.h"
#include "engine/runtime/type_registry.h"

namespace {

struct CatchState {
  engine::Event<> caught;
  bool caughtPlayer = false;
};

// The normalized blend of two rotations, along the shorter way.
engine::Quat Blend(engine::Quat a, engine::Quat b, float t) {
  // A quaternion and its negation are the same rotation; a negative dot product means the negated
  // one is nearer, so flipping b avoids the long way round.
  if (a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0) b = {-b.x, -b.y, -b.z, -b.w};
  // Blending part by part shortens the result, so it is normalized: halfway through a 90 degree
  // turn its length is about 0.92.
  return engine::Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
      .Normalized();
}

void Emit(const char* type, const engine::GameObject& chaser) {
  if (engine::Engine* e = engine::Engine::CurrentOrNull())
    e->trace().Emit(type, [&chaser](nlohmann::json& ev) { ev["chaser"] = chaser.name(); });
}

}  // namespace

engine::Event<>& ChasePlayerInView::OnPlayerCaught() { return engine::PerEngine<CatchState>().caught; }
bool& ChasePlayerInView::_caughtPlayer() { return engine::PerEngine<CatchState>().caughtPlayer; }
bool ChasePlayerInView::CaughtPlayer() { return _caughtPlayer(); }

ChasePlayerInView::ChasePlayerInView() : running(engine::Animator::ParameterId("running")) {}

void ChasePlayerInView::BeforeFirstFrame() {
  transform().SetRotation(engine::Quat::LookRotation({0, 0, -1}));
  caughtId_ = OnPlayerCaught().Add([this] { ChasePlayerInView_OnPlayerCaught(); }, this);
  viewCheck = gameObject().GetComponent<PlayerInViewCheck>();
  _caughtPlayer() = false;
  foundPlayer = false;
  if (animator) animator->SetBool(running, false);
}

void ChasePlayerInView::OnDestroyed() {
  if (caughtId_ != 0) OnPlayerCaught().Remove(caughtId_);
  caughtId_ = 0;
}

void ChasePlayerInView::ChasePlayerInView_OnPlayerCaught() {
  if (animator) animator->SetBool(running, false);
}

void ChasePlayerInView::EveryPhysicsStep() {
  // AnimatedRagdoll disables the animator when it collapses; only this component is then
  // destroyed, and the body stays.
  if (animator && !animator->enabled()) engine::Destroy(this);
  if (_caughtPlayer()) return;
  if (!foundPlayer) {
    // Latches, so losing sight of the player later does not end the chase.
    foundPlayer = viewCheck && viewCheck->HasPlayerInView();
    if (!foundPlayer) return;
    if (animator) animator->SetBool(running, true);
    Emit("sight", gameObject());
  }
  engine::GameObject* player = viewCheck ? viewCheck->Player() : nullptr;
  if (!player) return;
  const float step = engine::Time::deltaTime();
  engine::Vec3 dir = (player->transform().position() - transform().position()).Normalized();
  // With both at the same position there is no direction to face, so the turn is skipped.
  if (dir.SqrLength() > 0) {
    float t = std::min(rotSmoothing * step, 1.f);
    transform().SetRotation(Blend(transform().rotation(), engine::Quat::LookRotation(dir), t));
  }
  transform().SetPosition(transform().position() + dir * runSpeed * step);
  if (engine::Distance(transform().position(), player->transform().position()) <= catchDistance) {
    // Set before the event is raised, so handlers asking CaughtPlayer already get true.
    _caughtPlayer() = true;
    Emit("caught", gameObject());
    OnPlayerCaught().Raise();
  }
}

ENGINE_COMPONENT(ChasePlayerInView) {
  t.Field("runSpeed", &ChasePlayerInView::runSpeed)
      .Field("catchDistance", &ChasePlayerInView::catchDistance)
      .Field("rotSmoothing", &ChasePlayerInView::rotSmoothing)
      .Field("animator", &ChasePlayerInView::animator);
}
