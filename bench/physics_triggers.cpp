// Trigger detection in a step of a level with moving bodies: 200 static colliders, 10
// triggers moved by game code, and 0, 10 or 50 dynamic bodies (fragments, ragdoll limbs,
// bullets) that stay awake, since bodies at rest would sleep and leave Bullet's step nothing
// to do. Two motions: sliding to and fro on a floor under the colliders (every body in
// contact: Bullet's dearest case), or flying in circles in front of them, touching nothing
// (bodies in flight). One physics step per iteration: pose updates, Bullet's step and the
// trigger pass with its reports.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"

using namespace engine;

namespace {

class Counter : public Component {
 public:
  long* contacts = nullptr;
  void OnTriggerContact(Collider&) override { ++*contacts; }
};

EngineConfig Config() {
  EngineConfig c;
  c.assetsRoot = GP_SOURCE_DIR "/assets";
  return c;
}

enum Motion { kSliding = 0, kInFlight = 1 };

void BM_TriggerStep200Colliders10Triggers(benchmark::State& state) {
  const int dynamicBodies = static_cast<int>(state.range(0));
  const bool inFlight = state.range(1) == kInFlight;
  Engine engine(Config());
  long contacts = 0;
  for (int i = 0; i < 200; ++i) {
    GameObject* o = engine.CreateObject("solid");
    o->transform().SetPosition({(i % 20) * 2.f, (i / 20) * 2.f, 0});
    if (i % 3 == 0)
      o->AddComponent<BoxCollider>();
    else if (i % 3 == 1)
      o->AddComponent<SphereCollider>();
    else
      o->AddComponent<CapsuleCollider>();
  }
  GameObject* floor = engine.CreateObject("floor");
  floor->transform().SetPosition({19, -3, 0});
  floor->AddComponent<BoxCollider>()->SetSize({44, 1, 4});
  std::vector<Rigidbody*> bodies;
  for (int i = 0; i < dynamicBodies; ++i) {
    GameObject* o = engine.CreateObject("fragment");
    // In flight: in front of the colliders (z 0.5 at most) and the triggers (1.5), in rows.
    o->transform().SetPosition(inFlight ? Vec3{(i % 10) * 4.f, (i / 10) * 4.f, 3.f}
                                        : Vec3{-1 + i * 0.8f, -2.1f, i % 2 ? 0.6f : -0.6f});
    if (i % 2)
      o->AddComponent<SphereCollider>()->SetRadius(0.35f);
    else
      o->AddComponent<BoxCollider>()->SetSize({0.6f, 0.6f, 0.6f});
    bodies.push_back(o->AddComponent<Rigidbody>());
  }
  std::vector<GameObject*> triggers;
  for (int i = 0; i < 10; ++i) {
    GameObject* o = engine.CreateObject("trigger");
    o->AddComponent<Counter>()->contacts = &contacts;
    auto* s = o->AddComponent<SphereCollider>();
    s->isTrigger = true;
    s->radius = i % 2 ? 0.5f : 1.5f;
    triggers.push_back(o);
  }
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  long step = 0;
  auto Step = [&] {
    ++step;
    for (int i = 0; i < 10; ++i)
      triggers[i]->transform().SetPosition({std::fmod(step * 0.1f + i * 4.f, 40.f), i * 2.f - 1.f, 0});
    world.PhysicsStep(0.02f);
  };
  std::vector<Vec3> home;
  for (Rigidbody* b : bodies) home.push_back(b->position());
  // Sliding: each body is pushed along the floor, to and fro about where it settled, and drawn
  // back towards there so that over many steps none drifts off the floor. In flight: each
  // circles where it started at 1.5 m/s, gravity taken back by the push every step.
  auto Push = [&] {
    for (size_t i = 0; i < bodies.size(); ++i) {
      Vec3 at = bodies[i]->position(), v = bodies[i]->velocity();
      float phase = step * 0.05f + static_cast<float>(i);
      if (inFlight) {
        Vec3 off = at - home[i];
        bodies[i]->SetVelocity({1.5f * std::cos(phase) - off.x, 1.5f * std::sin(phase) - off.y, -off.z});
      } else {
        bodies[i]->SetVelocity({1.5f * std::sin(phase) - (at.x - home[i].x), v.y, -(at.z - home[i].z)});
      }
    }
  };
  // Where a body must stay: on the floor, or within its circle's reach in front of the colliders.
  auto Placed = [&](size_t i) {
    Vec3 at = bodies[i]->position();
    if (inFlight) return Distance(at, home[i]) < 2.f && at.z > 2.f;
    return at.y > -2.6f && at.y < -1.9f;
  };
  // Sliding bodies settle on the floor first: the steady cost of a level with them lying
  // about. Flying ones start moving at once.
  for (int i = 0; i < 100; ++i) {
    if (inFlight) Push();
    Step();
  }
  if (!inFlight) {
    home.clear();
    for (Rigidbody* b : bodies) home.push_back(b->position());
  }
  for (size_t i = 0; i < bodies.size(); ++i)
    if (!Placed(i))
      return state.SkipWithError(inFlight ? "a flying body left its circle" : "a dynamic body did not come to rest on the floor");
  if (contacts == 0) return state.SkipWithError("the triggers touched nothing while settling");
  contacts = 0;
  long steps = 0;
  for (auto _ : state) {
    Push();
    Step();
    ++steps;
  }
  if (contacts == 0) return state.SkipWithError("no trigger contact during the run");
  for (size_t i = 0; i < bodies.size(); ++i) {
    if (bodies[i]->IsSleeping()) return state.SkipWithError("a dynamic body fell asleep during the run");
    if (!Placed(i))
      return state.SkipWithError(inFlight ? "a flying body left its circle during the run" : "a dynamic body left the floor during the run");
  }
  state.counters["contacts/step"] = static_cast<double>(contacts) / static_cast<double>(steps);
  state.counters["dynamic"] = dynamicBodies;
}
BENCHMARK(BM_TriggerStep200Colliders10Triggers)
    ->ArgNames({"dynamic", "inFlight"})
    ->Args({0, kSliding})
    ->Args({10, kSliding})
    ->Args({50, kSliding})
    ->Args({10, kInFlight})
    ->Args({50, kInFlight})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
