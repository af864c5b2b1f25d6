// Ragdolls: switching one humanoid rig of eleven jointed bodies between animated and
// physical (one batched rebuild, no joint made again), and one physics step of eight rigs
// ragdolling at once in a level of 200 colliders (kept awake, so every step is a full one).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/physics/physics_world.h"
#include "physics_rig.h"

using namespace engine;

namespace {

// A floor and 200 colliders in the play plane, a few hundred units of level around the rigs.
void Level(Engine& e) {
  GameObject* floor = e.CreateObject("floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider>()->SetSize({200, 1, 10});
  for (int i = 0; i < 200; ++i) {
    GameObject* o = e.CreateObject("solid");
    float x = -100 + (i % 40) * 5.f;
    float y = 4 + (i / 40) * 4.f;
    o->transform().SetPosition({x, y, 0});
    if (i % 3 == 0)
      o->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
    else if (i % 3 == 1)
      o->AddComponent<SphereCollider>();
    else
      o->AddComponent<CapsuleCollider>();
  }
}

void BM_RagdollToggle11BodyRig(benchmark::State& state) {
  Engine engine;
  Level(engine);
  bench::Rig rig = bench::RigBuilder(engine).Build("rig", {0, 1.1f, 0});
  PhysicsWorld& world = engine.Service<PhysicsWorld>();
  world.PhysicsStep(0.02f);
  if (rig.bodies.size() != 11 || rig.joints != 10) return state.SkipWithError("the rig is not 11 bodies and 10 joints");
  const PhysicsStats start = world.stats();
  long toggles = 0;
  bool on = false;
  for (auto _ : state) {
    on = !on;
    rig.Ragdoll(on);
    world.ApplyPendingChanges();
    ++toggles;
  }
  const PhysicsStats& end = world.stats();
  double passes = double(end.rebuildPasses - start.rebuildPasses) / toggles;
  double rebuilt = double(end.bodiesRebuilt - start.bodiesRebuilt) / toggles;
  if (passes != 1 || rebuilt != 11) return state.SkipWithError("a toggle did not rebuild the rig in one pass");
  if (end.jointsMade != start.jointsMade) return state.SkipWithError("a toggle made joints again");
  state.counters["rebuilds/toggle"] = passes;
  state.counters["bodies/toggle"] = rebuilt;
  state.counters["jointsMade/toggle"] = double(end.jointsMade - start.jointsMade) / toggles;
}
BENCHMARK(BM_RagdollToggle11BodyRig)->Unit(benchmark::kMicrosecond);

void BM_EightRagdollsStep200Colliders(benchmark::State& state) {
  Engine engine;
  Level(engine);
  std::vector<bench::Rig> rigs;
  for (int i = 0; i < 8; ++i) rigs.push_back(bench::RigBuilder(engine).Build("rig" + std::to_string(i), {-14 + i * 4.f, 1.1f, 0}));
  PhysicsWorld& world = engine.Service<PhysicsWorld>();
  world.PhysicsStep(0.02f);
  size_t bodies = 0;
  for (bench::Rig& r : rigs) {
    r.Ragdoll(true);
    bodies += r.bodies.size();
    // Kept from sleeping: the cost of rigs still ragdolling, whatever the run's length (once
    // asleep, a step costs next to nothing, and the average would fall with every second run).
    for (Rigidbody* b : r.bodies) b->sleepVelocity = b->sleepAngularVelocity = 0;
  }
  if (bodies != 88) return state.SkipWithError("eight rigs of 11 bodies expected");
  // Let them fall and come to lie on the floor: the steady cost of ragdolls in a level.
  for (int i = 0; i < 100; ++i) world.PhysicsStep(0.02f);
  long steps = 0;
  for (auto _ : state) {
    world.PhysicsStep(0.02f);
    ++steps;
  }
  for (bench::Rig& r : rigs) {
    Vec3 p = r.root->transform().position();
    if (!std::isfinite(p.x) || p.y < -0.5f || p.y > 2) return state.SkipWithError("a ragdoll left the floor");
    for (Rigidbody* b : r.bodies)
      if (b->IsSleeping()) return state.SkipWithError("a ragdoll fell asleep during the run");
  }
  state.counters["dynamic bodies"] = static_cast<double>(bodies);
  state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_EightRagdollsStep200Colliders)->Unit(benchmark::kMicrosecond);

}  // namespace
