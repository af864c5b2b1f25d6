// The aim's worst case: a path across between two bounce walls ten units apart, 500
// bounces and a final stick, 501 rays, in a scene with 200 other colliders. The same 501
// rays are then cast through Bullet's own world ray test, and through the exact shape tests
// driven by Bullet's broadphase tree instead of the world's own box tree, for comparison.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/shape_tests.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"

using namespace engine;

namespace {

struct AimScene {
  Engine engine;
  int bounce = 0;
  LayerMask mask;
  std::vector<std::pair<Vec3, Vec3>> rays;

  AimScene() {
    bounce = Physics::NameToLayer("Bounce");
    int grapple = Physics::NameToLayer("Grapple");
    mask = LayerMask((1u << bounce) | (1u << grapple));
    Wall({-5.5f, 0, 0});
    Wall({5.5f, 0, 0});
    // 200 others around the corridor, in the play plane and behind it.
    for (int i = 0; i < 200; ++i) {
      GameObject* o = engine.CreateObject("other");
      float x = (i % 2 ? 1.f : -1.f) * (8 + (i / 2 % 10) * 3.f);
      float y = -120 + (i / 20) * 24.f;
      float z = i % 3 == 0 ? 3.f : 0.f;
      o->transform().SetPosition({i % 3 == 0 ? x * 0.1f : x, y, z});
      o->SetLayer(i % 4 == 0 ? 0 : grapple);
      if (i % 3 == 0)
        o->AddComponent<BoxCollider>();
      else if (i % 3 == 1)
        o->AddComponent<SphereCollider>();
      else
        o->AddComponent<CapsuleCollider>();
    }
    Physics::SyncTransforms();
  }

  void Wall(Vec3 p) {
    GameObject* o = engine.CreateObject("wall");
    o->transform().SetPosition(p);
    o->SetLayer(bounce);
    o->AddComponent<BoxCollider>()->SetSize({1, 240, 4});
  }

  // The path builder of the aim: reflect off bounce walls up to 500 times, then stick.
  int Trace(bool record) {
    Vec3 from{-5, 0, 0}, dir = Vec3{1, 0.02f, 0}.Normalized();
    int hits = 0, rayCount = 0;
    for (;;) {
      RaycastHit hit;
      ++rayCount;
      if (record) rays.emplace_back(from, dir);
      if (!Physics::Raycast(from, dir, hit, 20, mask)) break;
      if (hits >= 500 || hit.collider->gameObject().layer() != bounce) break;
      ++hits;
      from = {hit.point.x, hit.point.y, 0};
      dir = Reflect(dir, hit.normal);
    }
    return rayCount;
  }
};

void BM_AimTrace500Bounces(benchmark::State& state) {
  AimScene scene;
  int rays = scene.Trace(false);
  if (rays != 501) state.SkipWithError("the trace did not take 500 bounces");
  for (auto _ : state) benchmark::DoNotOptimize(scene.Trace(false));
  state.counters["rays"] = rays;
}
BENCHMARK(BM_AimTrace500Bounces)->Unit(benchmark::kMicrosecond);

void BM_AimTraceSameRaysBulletWorldRayTest(benchmark::State& state) {
  AimScene scene;
  scene.Trace(true);
  PhysicsWorld& world = scene.engine.Service<PhysicsWorld>();
  for (auto _ : state) {
    for (auto& [from, dir] : scene.rays) {
      RaycastHit hit;
      benchmark::DoNotOptimize(world.RaycastGeneral(from, dir, hit, 20, scene.mask, QueryTriggers::UseGlobal));
    }
  }
  state.counters["rays"] = static_cast<double>(scene.rays.size());
}
BENCHMARK(BM_AimTraceSameRaysBulletWorldRayTest)->Unit(benchmark::kMicrosecond);

// Closest hit by exact shape tests over the leaves Bullet's broadphase tree gives the ray.
struct BroadphaseClosest : btBroadphaseRayCallback {
  Vec3 origin, dir;
  LayerMask mask;
  float best;
  const ColliderProxy* hit = nullptr;
  BroadphaseClosest(Vec3 o, Vec3 d, float length, LayerMask m) : origin(o), dir(d), mask(m), best(length) {
    for (int i = 0; i < 3; ++i) {
      float c = i == 0 ? d.x : (i == 1 ? d.y : d.z);
      m_rayDirectionInverse[i] = c == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / c;
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = length;
  }
  void Test(const ColliderProxy& p) {
    ShapeRayHit h;
    if (mask.Contains(p.layer) && ShapeTests::Ray(p.shape, origin, dir, best, h)) best = h.distance, hit = &p;
  }
  bool process(const btBroadphaseProxy* proxy) override {
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj->getUserIndex() == kColliderObject) Test(*static_cast<ColliderProxy*>(obj->getUserPointer()));
    return true;
  }
};

void BM_AimTraceSameRaysOverBulletBroadphase(benchmark::State& state) {
  AimScene scene;
  scene.Trace(true);
  PhysicsWorld::Impl& m = scene.engine.Service<PhysicsWorld>().impl();
  for (auto _ : state) {
    for (auto& [from, dir] : scene.rays) {
      BroadphaseClosest cb(from, dir, 20, scene.mask);
      m.broadphase.rayTest(ToBt(from), ToBt(from + dir * 20), cb);
      benchmark::DoNotOptimize(cb.hit);
    }
  }
  state.counters["rays"] = static_cast<double>(scene.rays.size());
}
BENCHMARK(BM_AimTraceSameRaysOverBulletBroadphase)->Unit(benchmark::kMicrosecond);

}  // namespace
