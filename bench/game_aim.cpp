// Cost of one finger update of the grapple (a full path rebuild): in the shipped level whose
// recorded aim bounces the most, and in the worst case the controller allows, a path trapped
// between two bounce walls (MAX_HITS bounces, 501 rays).
#include <benchmark/benchmark.h>

#include "app/game_session.h"
#include "engine/input/finger.h"
#include "engine/runtime/log.h"
#include "engine/runtime/scene_loader.h"
#include "game/grapple/grapple_shooter.h"

namespace {

// Feeds the controller updates that alternate between two drags, so every one rebuilds.
void Updates(benchmark::State& state, GrappleShooter& g, engine::Vec2 start, engine::Vec2 a, engine::Vec2 b) {
  engine::Finger f;
  f.screenPosition = f.startScreenPosition = start;
  g.OnFingerDown(f);
  bool flip = false;
  size_t bounces = 0;
  for (auto _ : state) {
    f.screenPosition = flip ? a : b;
    flip = !flip;
    g.OnFingerUpdate(f);
    bounces = g.points.size();
  }
  state.counters["bounces"] = static_cast<double>(bounces);
}

void BM_FingerUpdateLevel3(benchmark::State& state) {
  engine::Log::SetStderr(false);
  app::SessionOptions o;
  o.assetsRoot = GP_SOURCE_DIR "/assets";
  o.startScene = 1;  // past the login gate: the bootstrap scene loads the stored level
  app::GameSession s(o);
  s.engine().prefs().SetInt("LEVEL", 3);
  std::string err;
  if (!s.Start(err)) return state.SkipWithError(err.c_str());
  s.engine().RunFrames(5);
  GrappleShooter* g = GrappleShooter::Instance();
  if (!g) return state.SkipWithError("no grapple in level 3");
  // Level 3's second recorded aim: off the ceiling and over the block (slightly varied).
  Updates(state, *g, {200, 300}, {250, 387}, {251, 387});
}
BENCHMARK(BM_FingerUpdateLevel3)->Unit(benchmark::kMicrosecond);

void BM_FingerUpdateTrapped(benchmark::State& state) {
  engine::Log::SetStderr(false);
  app::SessionOptions o;
  o.assetsRoot = GP_SOURCE_DIR "/assets";
  app::GameSession s(o);
  auto scene = nlohmann::json::parse(R"({"objects": [
    {"template": "prefabs/player_rig.json"},
    {"template": "prefabs/finish_line.json", "position": [50, 0, 0]},
    {"template": "prefabs/bounce_wall.json", "position": [0, -0.5, 0], "scale": [6, 1, 2]},
    {"template": "prefabs/bounce_wall.json", "position": [0, 4.5, 0], "scale": [6, 1, 2]}]})");
  engine::SceneLoader::Result r;
  std::string err;
  if (!engine::SceneLoader::BuildSceneJson("trap.json", scene, r, err)) return state.SkipWithError(err.c_str());
  for (auto& obj : r.objects) s.engine().Adopt(std::move(obj));
  s.engine().ActivateInWorld(r.roots, 1);
  s.engine().RunFrames(2);
  GrappleShooter* g = GrappleShooter::Instance();
  // Two drags straight up: both trapped for the full MAX_HITS bounces.
  Updates(state, *g, {270, 400}, {270, 500}, {270, 520});
}
BENCHMARK(BM_FingerUpdateTrapped)->Unit(benchmark::kMicrosecond);

}  // namespace
