// Trigger detection: 200 colliders and 10 moving triggers, one physics step per iteration
// (pose updates, the Bullet step and the trigger pass with its reports).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"

using namespace engine;

namespace {

int g_contacts = 0;

class Counter : public Component {
 public:
  void OnTriggerContact(Collider&) override { ++g_contacts; }
};

void BM_TriggerStep200Colliders10Triggers(benchmark::State& state) {
  Engine engine;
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
  std::vector<GameObject*> triggers;
  for (int i = 0; i < 10; ++i) {
    GameObject* o = engine.CreateObject("trigger");
    o->AddComponent<Counter>();
    auto* s = o->AddComponent<SphereCollider>();
    s->isTrigger = true;
    s->radius = i % 2 ? 0.5f : 1.5f;
    triggers.push_back(o);
  }
  PhysicsWorld& world = engine.Service<PhysicsWorld>();
  long step = 0;
  for (auto _ : state) {
    ++step;
    for (int i = 0; i < 10; ++i)
      triggers[i]->transform().SetPosition({std::fmod(step * 0.1f + i * 4.f, 40.f), i * 2.f, 0});
    world.PhysicsStep(0.02f);
  }
  state.counters["contacts/step"] = benchmark::Counter(g_contacts / static_cast<double>(step));
}
BENCHMARK(BM_TriggerStep200Colliders10Triggers)->Unit(benchmark::kMicrosecond);

}  // namespace
