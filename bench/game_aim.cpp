// Cost of one finger update of the grapple (a full path rebuild): in the shipped level whose
// recorded aim bounces the most, and in the worst case the controller allows, a path trapped
// between two bounce walls (MAX_HITS bounces, 501 rays). Both worlds get 300 more colliders,
// as a dressed level has (scenery behind the play plane, props and enemies in it off the
// path); each benchmark checks that they leave the path as it was.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"

#include "app/game_session.h"
#include "engine/input/finger.h"
#include "engine/runtime/log.h"
#include "engine/runtime/scene_loader.h"
#include "game/grapple/grapple_shooter.h"

namespace {

// 300 colliders around `centre`: two thirds behind the play plane, the rest in it at least
// `clear` units away from the centre on the x axis.
void Dress(engine::Engine& e, engine::Vec3 centre, float clear) {
  for (int i = 0; i < 300; ++i) {
    engine::GameObject* o = e.CreateObject("scenery");
    float side = i % 2 ? 1.f : -1.f;
    float x = centre.x + side * (clear + (i / 2 % 15) * 2.f);
    float y = centre.y - 30 + (i / 30) * 6.f + (i % 5) * 0.7f;
    float z = i % 3 == 2 ? 0.f : 3.f + (i % 4);
    o->transform().SetPosition({i % 3 == 2 ? x : centre.x + side * ((i / 2) % 20) * 1.5f, y, z});
    if (i % 3 == 0)
      o->AddComponent<engine::BoxCollider>()->SetSize({1, 1, 1});
    else if (i % 3 == 1)
      o->AddComponent<engine::SphereCollider>();
    else
      o->AddComponent<engine::CapsuleCollider>();
  }
}

size_t PathPoints(GrappleShooter& g, engine::Vec2 start, engine::Vec2 at) {
  engine::Finger f;
  f.screenPosition = f.startScreenPosition = start;
  g.OnFingerDown(f);
  f.screenPosition = at;
  g.OnFingerUpdate(f);
  return g.points.size();
}

// Feeds the controller updates that alternate between two drags, so every one rebuilds.
void Updates(benchmark::State& state, GrappleShooter& g, engine::Vec2 start, engine::Vec2 a, engine::Vec2 b) {
  engine::Finger f;
  f.screenPosition = f.startScreenPosition = start;
  g.OnFingerDown(f);
  bool flip = false;
  size_t points = 0;
  long updates = 0;
  for (auto _ : state) {
    f.screenPosition = flip ? a : b;
    flip = !flip;
    g.OnFingerUpdate(f);
    points += g.points.size();
    ++updates;
  }
  state.counters["points/update"] = static_cast<double>(points) / static_cast<double>(updates);
}

// Dresses the world and checks the aim's path is the same point count as before.
bool DressKeepingThePath(benchmark::State& state, engine::Engine& e, GrappleShooter& g, engine::Vec2 start,
                         engine::Vec2 at, float clear) {
  size_t before = PathPoints(g, start, at);
  engine::Vec3 centre = g.transform().position();
  Dress(e, centre, clear);
  e.RunFrames(1);
  size_t after = PathPoints(g, start, at);
  if (before != after) {
    std::string err = "the added colliders changed the path: " + std::to_string(before) + " points, then " +
                      std::to_string(after);
    state.SkipWithError(err.c_str());
    return false;
  }
  state.counters["colliders added"] = 300;
  return true;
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
  if (!DressKeepingThePath(state, s.engine(), *g, {200, 300}, {250, 387}, 40)) return;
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
  if (!g) return state.SkipWithError("no grapple in the trap scene");
  // Two drags straight up: both trapped for the full MAX_HITS bounces.
  if (PathPoints(*g, {270, 400}, {270, 500}) < 500) return state.SkipWithError("the path is not trapped");
  if (!DressKeepingThePath(state, s.engine(), *g, {270, 400}, {270, 500}, 12)) return;
  Updates(state, *g, {270, 400}, {270, 500}, {270, 520});
}
BENCHMARK(BM_FingerUpdateTrapped)->Unit(benchmark::kMicrosecond);

}  // namespace
