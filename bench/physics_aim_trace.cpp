// The aim's worst case: a path across between two bounce walls ten units apart, 500
// bounces and a final stick, 501 rays, among 200 other colliders. Two worlds: the others
// around the corridor, in the play plane and behind it ("around"), and all of them in the
// play plane behind the walls ("behind the walls"). The trace is the one call the game's aim
// makes (Physics::RaycastPath); the same path cast ray by ray is timed beside it, and before
// timing the two must give the same hits to the bit.
//
// Before timing, every ray of the trace is cast through Bullet's own world ray test as
// well: the two must agree on hit or miss and on the collider, and on the hit point within
// 0.1 (Bullet's convex ray test stops short of a face by up to that), else the benchmark
// fails. The same rays through Bullet's test are timed beside ours, and the trace reports
// the ratio measured in its own set-up. The exact shape tests driven by Bullet's
// broadphase tree instead of the world's own box tree are timed too, for comparison.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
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

enum Layout { kAround = 0, kBehindWalls = 1 };

EngineConfig Config() {
  EngineConfig c;
  c.assetsRoot = GP_SOURCE_DIR "/assets";
  return c;
}

struct AimScene {
  Engine engine{Config()};
  int bounce = -1;
  LayerMask mask;
  std::vector<std::pair<Vec3, Vec3>> rays;
  std::vector<RaycastHit> loopHits;
  std::string error;  // what is wrong with the set-up; empty when sound

  RaycastPathSettings path;
  RaycastPath trace;

  explicit AimScene(Layout layout) {
    bounce = Physics::NameToLayer("Bounce");
    int grapple = Physics::NameToLayer("Grapple");
    if (bounce < 0 || grapple < 0) {
      error = "the project settings under " + Config().assetsRoot.string() + " name no Bounce or Grapple layer";
      return;
    }
    mask = LayerMask((1u << bounce) | (1u << grapple));
    Wall({-5.5f, 0, 0});
    Wall({5.5f, 0, 0});
    for (int i = 0; i < 200; ++i) {
      GameObject* o = engine.CreateObject("other");
      float side = i % 2 ? 1.f : -1.f;
      float y = -120 + (i / 20) * 24.f + (i % 20) * 1.1f;
      if (layout == kAround) {
        float x = side * (8 + (i / 2 % 10) * 3.f);
        // A third behind the play plane, over the corridor itself.
        o->transform().SetPosition(i % 3 == 0 ? Vec3{x * 0.1f, y, 3} : Vec3{x, y, 0});
      } else {
        o->transform().SetPosition({side * (6.5f + (i / 2 % 10) * 2.5f), y, 0});
      }
      o->SetLayer(i % 4 == 0 ? 0 : grapple);
      if (i % 3 == 0)
        o->AddComponent<BoxCollider>();
      else if (i % 3 == 1)
        o->AddComponent<SphereCollider>();
      else
        o->AddComponent<CapsuleCollider>();
    }
    Physics::SyncTransforms();
    // As the grapple asks for its aim: bounce walls up to 500 times in the play plane.
    path.maxDistance = 20;
    path.mask = mask;
    path.bounceLayers = LayerMask(1u << bounce);
    path.maxBounces = 500;
    path.inPlaneZ = true;
    path.planeZ = 0;
    int cast = RayByRay(true);
    if (cast != 501) error = "the trace cast " + std::to_string(cast) + " rays, not 501 (500 bounces and a stick)";
    if (error.empty()) error = PathDiffers();
    if (error.empty()) error = Disagreement();
  }

  void Wall(Vec3 p) {
    GameObject* o = engine.CreateObject("wall");
    o->transform().SetPosition(p);
    o->SetLayer(bounce);
    o->AddComponent<BoxCollider>()->SetSize({1, 240, 4});
  }

  static Vec3 Start() { return {-5, 0, 0}; }
  static Vec3 Aim() { return Vec3{1, 0.02f, 0}.Normalized(); }

  // The aim's path in one call; returns the rays it cast.
  int Trace() {
    Physics::RaycastPath(Start(), Aim(), path, trace);
    return trace.bounces + 1;
  }

  // The same path a ray at a time: reflect off bounce walls up to 500 times, then stick.
  int RayByRay(bool record) {
    Vec3 from = Start(), dir = Aim();
    int hits = 0, rayCount = 0;
    if (record) rays.clear(), loopHits.clear();
    for (;;) {
      RaycastHit hit;
      ++rayCount;
      if (record) rays.emplace_back(from, dir);
      if (!Physics::Raycast(from, dir, hit, 20, mask)) break;
      if (record) loopHits.push_back(hit);
      if (hits >= 500 || hit.collider->gameObject().layer() != bounce) break;
      ++hits;
      from = {hit.point.x, hit.point.y, 0};
      dir = Reflect(dir, hit.normal);
      dir.z = 0;
    }
    return rayCount;
  }

  // The one call against the recorded ray-by-ray hits, to the bit; empty when they agree.
  std::string PathDiffers() {
    Trace();
    if (trace.hits.size() != loopHits.size() || !trace.stuck)
      return "the path struck " + std::to_string(trace.hits.size()) + " surfaces, ray by ray " +
             std::to_string(loopHits.size());
    for (size_t i = 0; i < loopHits.size(); ++i) {
      const RaycastHit &a = trace.hits[i], &b = loopHits[i];
      if (a.collider != b.collider || std::memcmp(&a.point, &b.point, sizeof a.point) ||
          std::memcmp(&a.normal, &b.normal, sizeof a.normal) ||
          std::memcmp(&a.distance, &b.distance, sizeof a.distance))
        return "hit " + std::to_string(i) + " of the path differs from the ray-by-ray one";
    }
    return {};
  }

  int BulletPass() {
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    int hits = 0;
    for (auto& [from, dir] : rays) {
      RaycastHit hit;
      hits += world.RaycastGeneral(from, dir, hit, 20, mask, QueryTriggers::UseGlobal);
    }
    return hits;
  }

  // Our answer against Bullet's on every recorded ray; empty when they agree.
  std::string Disagreement() {
    PhysicsWorld& world = PhysicsWorld::Of(engine);
    for (size_t i = 0; i < rays.size(); ++i) {
      auto [from, dir] = rays[i];
      RaycastHit ours, theirs;
      bool a = world.Raycast(from, dir, ours, 20, mask, QueryTriggers::UseGlobal);
      bool b = world.RaycastGeneral(from, dir, theirs, 20, mask, QueryTriggers::UseGlobal);
      std::string at = "ray " + std::to_string(i) + ": ";
      if (a != b) return at + (a ? "only ours hits" : "only Bullet's hits");
      if (!a) continue;
      if (ours.collider != theirs.collider) return at + "the two hit different colliders";
      if (Distance(ours.point, theirs.point) > 0.1f)
        return at + "hit points " + std::to_string(Distance(ours.point, theirs.point)) + " apart";
    }
    return {};
  }
};

template <class F>
double MicrosPerPass(F&& pass, int passes) {
  auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < passes; ++i) benchmark::DoNotOptimize(pass());
  return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / passes;
}

void BM_AimTrace500Bounces(benchmark::State& state) {
  AimScene scene(static_cast<Layout>(state.range(0)));
  if (!scene.error.empty()) return state.SkipWithError(scene.error.c_str());
  // Side by side in this set-up: Bullet's test and ours over the same rays.
  double bullet = MicrosPerPass([&] { return scene.BulletPass(); }, 20);
  double ours = MicrosPerPass([&] { return scene.Trace(); }, 400);
  long rays = 0;
  for (auto _ : state) {
    int n = scene.Trace();
    benchmark::DoNotOptimize(n);
    rays += n;
  }
  state.counters["rays/aim"] = static_cast<double>(rays) / static_cast<double>(state.iterations());
  state.counters["bullet_us/aim"] = bullet;
  state.counters["bullet/ours"] = bullet / ours;
}
BENCHMARK(BM_AimTrace500Bounces)->ArgName("behindWalls")->Arg(kAround)->Arg(kBehindWalls)->Unit(benchmark::kMicrosecond);

// The same path cast one Physics::Raycast at a time, reflected by the caller.
void BM_AimTraceRayByRay(benchmark::State& state) {
  AimScene scene(static_cast<Layout>(state.range(0)));
  if (!scene.error.empty()) return state.SkipWithError(scene.error.c_str());
  long rays = 0;
  for (auto _ : state) {
    int n = scene.RayByRay(false);
    benchmark::DoNotOptimize(n);
    rays += n;
  }
  state.counters["rays/aim"] = static_cast<double>(rays) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AimTraceRayByRay)->ArgName("behindWalls")->Arg(kAround)->Arg(kBehindWalls)->Unit(benchmark::kMicrosecond);

void BM_AimTraceSameRaysBulletWorldRayTest(benchmark::State& state) {
  AimScene scene(static_cast<Layout>(state.range(0)));
  if (!scene.error.empty()) return state.SkipWithError(scene.error.c_str());
  long rays = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(scene.BulletPass());
    rays += static_cast<long>(scene.rays.size());
  }
  state.counters["rays/aim"] = static_cast<double>(rays) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AimTraceSameRaysBulletWorldRayTest)
    ->ArgName("behindWalls")
    ->Arg(kAround)
    ->Arg(kBehindWalls)
    ->Unit(benchmark::kMicrosecond);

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
  AimScene scene(static_cast<Layout>(state.range(0)));
  if (!scene.error.empty()) return state.SkipWithError(scene.error.c_str());
  PhysicsWorld::Impl& m = PhysicsWorld::Of(scene.engine).impl();
  long rays = 0;
  for (auto _ : state) {
    for (auto& [from, dir] : scene.rays) {
      BroadphaseClosest cb(from, dir, 20, scene.mask);
      m.broadphase.rayTest(ToBt(from), ToBt(from + dir * 20), cb);
      benchmark::DoNotOptimize(cb.hit);
    }
    rays += static_cast<long>(scene.rays.size());
  }
  state.counters["rays/aim"] = static_cast<double>(rays) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AimTraceSameRaysOverBulletBroadphase)
    ->ArgName("behindWalls")
    ->Arg(kAround)
    ->Arg(kBehindWalls)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
