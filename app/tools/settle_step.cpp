// The "settle" scenario step: runs frames until the player's grapple throw has ended (the rope
// grown, the player pulled along and the hook back), the level has been won or lost, or
// `timeout` seconds of game time (default 20) have passed, which fails the step. It lets a
// recording chain throws without guessing how long each one takes.
#include "app/scenario_context.h"
#include "app/scenario_fields.h"
#include "app/scenario_registry.h"
#include "game/grapple/grapple_shooter.h"
#include "game/level/level_manager.h"

namespace app {

namespace {

bool LevelOver() {
  LevelManager* lm = LevelManager::Instance();
  GrappleShooter* shooter = GrappleShooter::Instance();
  if (lm && lm->losePanel && lm->losePanel->activeSelf()) return true;
  return shooter && !shooter->IsPlaying();
}

bool Settled(engine::Engine& e) {
  if (LevelOver()) return true;
  GrappleShooter* shooter = GrappleShooter::Instance();
  return !shooter || !e.IsRoutineRunning(shooter->throwGrappleRoutine);
}

ScenarioStep Settle() {
  ScenarioStep s;
  s.check = [](const nlohmann::json& j, std::string& err) {
    double timeout = 0;
    return fields::OnlyKeys(j, {"timeout"}, err) && fields::Number(j, "timeout", timeout, 0, 3600, err, false);
  };
  s.run = [](const nlohmann::json& j, ScenarioContext& ctx, std::string& err) {
    const double end = ctx.engine().time().time + j.value("timeout", 20.0);
    while (!Settled(ctx.engine())) {
      if (ctx.engine().time().time >= end || ctx.engine().app().quitRequested) {
        err = "the throw still runs after " + std::to_string(j.value("timeout", 20.0)) + " s";
        return false;
      }
      ctx.Frame();
    }
    return true;
  };
  return s;
}

[[maybe_unused]] const bool registered = [] {
  ScenarioRegistry::Get().AddStep("settle", Settle());
  return true;
}();

}  // namespace

}  // namespace app
