// The cast's walk of the query tree against a plain loop over every collider with the
// general shape tests: the same collider and the same bits of distance, normal and point, in
// the aim's two crowded worlds, fresh, after a few colliders moved and after most did.
#include <cmath>
#include <cstring>
#include <string>

#include "engine/physics/physics_world_impl.h"
#include "engine/physics/shape_tests.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(Vec3 a, Vec3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

class RayWalk : public PhysicsTest, public ::testing::WithParamInterface<bool> {
 protected:
  std::vector<GameObject*> others;
  LayerMask aim;

  // Two bounce walls ten apart and 200 colliders of every kind: around the corridor and
  // behind it, or all in the play plane behind the walls.
  void SetUp() override {
    const bool behindWalls = GetParam();
    int bounce = Physics::NameToLayer("Bounce"), grapple = Physics::NameToLayer("Grapple");
    ASSERT_GE(bounce, 0);
    ASSERT_GE(grapple, 0);
    aim = LayerMask((1u << bounce) | (1u << grapple));
    Box("left", {-5.5f, 0, 0}, {1, 240, 4}, bounce);
    Box("right", {5.5f, 0, 0}, {1, 240, 4}, bounce);
    for (int i = 0; i < 200; ++i) {
      float side = i % 2 ? 1.f : -1.f;
      float y = -120 + (i / 20) * 24.f + (i % 20) * 1.1f;
      Vec3 p = behindWalls ? Vec3{side * (6.5f + (i / 2 % 10) * 2.5f), y, 0}
                           : (i % 3 == 0 ? Vec3{side * (8 + (i / 2 % 10) * 3.f) * 0.1f, y, 3}
                                         : Vec3{side * (8 + (i / 2 % 10) * 3.f), y, 0});
      int layer = i % 4 == 0 ? 0 : grapple;
      // Some turned, so that both the inline box test and the general one are walked.
      Quat turn = i % 7 == 0 ? Quat::AngleAxis(30, {0, 0, 1}) : Quat{};
      Collider* c = i % 3 == 0   ? static_cast<Collider*>(Box("o", p, {1, 1, 1}, layer, turn))
                    : i % 3 == 1 ? static_cast<Collider*>(Sphere("o", p, 0.5f, layer))
                                 : static_cast<Collider*>(Capsule("o", p, 0.5f, 2, 1, layer, turn));
      others.push_back(&c->gameObject());
    }
    Physics::SyncTransforms();
  }

  // The closest hit by the general tests over every collider, with the cast's own ray set-up.
  bool BruteForce(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, RaycastHit& out) {
    PhysicsWorld::Impl& m = world().impl();
    Vec3 dir = direction * (1.f / std::sqrt(direction.SqrLength()));
    float inv[3];
    const float d[3] = {dir.x, dir.y, dir.z};
    for (int i = 0; i < 3; ++i) inv[i] = d[i] != 0 ? 1.f / d[i] : (std::signbit(d[i]) ? -1e30f : 1e30f);
    const ColliderProxy* best = nullptr;
    ShapeRayHit bestHit;
    for (auto& p : m.colliders) {
      ShapeRayHit h;
      if (!m.Accepts(*p, mask, true) || !ShapeTests::Ray(p->shape, origin, dir, inv, maxDistance, h)) continue;
      if (best && !(h.distance < bestHit.distance || (h.distance == bestHit.distance && p->order < best->order)))
        continue;
      best = p.get(), bestHit = h;
    }
    if (!best) return false;
    out.distance = bestHit.distance;
    out.normal = bestHit.normal;
    out.point = origin + dir * bestHit.distance;
    out.collider = best->collider;
    return true;
  }

  // Random rays in the play plane and in space, with either mask, and the aim's own bounce
  // path (rays from a hit point on a wall); returns how many hit.
  int CompareRays(const std::string& stage) {
    RandomSource rng(17);
    int hits = 0;
    auto check = [&](Vec3 from, Vec3 dir, float maxDistance, LayerMask mask, int i) {
      RaycastHit fast, plain;
      bool f = Physics::Raycast(from, dir, fast, maxDistance, mask, QueryTriggers::UseGlobal);
      bool p = BruteForce(from, dir, maxDistance, mask, plain);
      std::string at = stage + " ray " + std::to_string(i);
      EXPECT_EQ(f, p) << at;
      if (!f || !p) return fast;
      ++hits;
      EXPECT_EQ(fast.collider, plain.collider) << at;
      EXPECT_TRUE(SameBits(fast.distance, plain.distance)) << at << ": " << fast.distance << " vs " << plain.distance;
      EXPECT_TRUE(SameBits(fast.normal, plain.normal)) << at;
      EXPECT_TRUE(SameBits(fast.point, plain.point)) << at;
      return fast;
    };
    for (int i = 0; i < 3000; ++i) {
      bool plane = i % 2 == 0;
      Vec3 from{rng.Range(-12.f, 12.f), rng.Range(-125.f, 125.f), plane ? 0.f : rng.Range(-5.f, 5.f)};
      Vec3 dir{rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f), plane ? 0.f : rng.Range(-1.f, 1.f)};
      if (dir.SqrLength() < 1e-4f) continue;
      check(from, dir, rng.Range(2.f, 60.f), i % 3 == 0 ? LayerMask::All() : aim, i);
    }
    Vec3 from{-5, 0, 0}, dir = Vec3{1, 0.02f, 0}.Normalized();
    for (int i = 0; i < 500; ++i) {
      RaycastHit hit = check(from, dir, 20, aim, 3000 + i);
      if (!hit.collider) break;
      from = {hit.point.x, hit.point.y, 0};
      dir = Reflect(dir, hit.normal);
    }
    return hits;
  }
};

TEST_P(RayWalk, FindsWhatEveryColliderTestedInTurnFinds) {
  EXPECT_GT(CompareRays("fresh"), 1000);
  // A few moved: the tree is refitted along their paths only.
  for (size_t i = 0; i < others.size(); i += 23) others[i]->transform().SetPosition(others[i]->transform().position() + Vec3{-3, 1, 0});
  CompareRays("a few moved");
  // Most moved: refitted whole, then built afresh once the boxes have grown loose.
  for (size_t i = 0; i < others.size(); i += 2) others[i]->transform().SetPosition(others[i]->transform().position() * 0.5f);
  CompareRays("most moved");
  for (size_t i = 1; i < others.size(); i += 2) others[i]->transform().SetPosition(others[i]->transform().position() + Vec3{0, 40, -1});
  CompareRays("moved again");
}

// The path ray by ray, as a caller would cast and reflect it with Physics::Raycast.
RaycastPath RayByRay(Vec3 origin, Vec3 direction, const RaycastPathSettings& s) {
  RaycastPath out;
  Vec3 from = origin, dir = s.inPlaneZ ? Vec3{direction.x, direction.y, 0} : direction;
  for (;;) {
    out.lastOrigin = from, out.lastDirection = dir;
    RaycastHit hit;
    if (!Physics::Raycast(from, dir, hit, s.maxDistance, s.mask, s.triggers)) return out;
    out.hits.push_back(hit);
    if (out.bounces >= s.maxBounces || !s.bounceLayers.Contains(hit.collider->gameObject().layer())) {
      out.stuck = true;
      return out;
    }
    ++out.bounces;
    from = s.inPlaneZ ? Vec3{hit.point.x, hit.point.y, s.planeZ} : hit.point;
    dir = Reflect(dir, hit.normal);
    if (s.inPlaneZ) dir.z = 0;
  }
}

// One path query gives the hits of its rays cast one by one, to the bit: off the walls
// alone, and off every grapple surface (spheres, capsules, turned boxes), where the collider
// struck two rays before is seldom struck again or something nearer stands before it; in the
// play plane and out of it.
TEST_P(RayWalk, ABouncePathStrikesWhatItsRaysCastOneByOneStrike) {
  const LayerMask walls(1u << Physics::NameToLayer("Bounce"));
  const LayerMask everything(walls.value | (1u << Physics::NameToLayer("Grapple")));
  RandomSource rng(5);
  // Obstacles in the corridor too: a wall struck two rays before is then often not the hit.
  const int grapple = Physics::NameToLayer("Grapple");
  for (int i = 0; i < 40; ++i) {
    Vec3 p{rng.Range(-4.f, 4.f), rng.Range(-100.f, 100.f), 0};
    if (i % 3 == 0)
      Box("in", p, {0.6f, 0.6f, 0.6f}, grapple, Quat::AngleAxis(rng.Range(0.f, 90.f), {0, 0, 1}));
    else if (i % 3 == 1)
      Sphere("in", p, 0.3f, grapple);
    else
      Capsule("in", p, 0.25f, 1.2f, 0, grapple);
  }
  RaycastPath path;
  int bounces = 0, stuck = 0, general = 0;
  for (int i = 0; i < 3000; ++i) {
    RaycastPathSettings s;
    s.mask = i % 5 == 0 ? LayerMask::All() : aim;
    s.bounceLayers = i % 2 ? everything : walls;
    s.maxBounces = i % 7 == 0 ? 3 : 500;
    s.maxDistance = rng.Range(5.f, 40.f);
    s.inPlaneZ = i % 3 != 0;
    s.planeZ = i % 6 == 1 ? 0.25f : 0.f;
    // Half in the corridor, half among the others.
    float x = i % 2 ? rng.Range(-30.f, 30.f) : rng.Range(-4.9f, 4.9f);
    Vec3 from{x, rng.Range(-110.f, 110.f), s.inPlaneZ ? 0.f : rng.Range(-3.f, 3.f)};
    Vec3 dir{rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f), rng.Range(-0.3f, 0.3f)};
    Physics::RaycastPath(from, dir, s, path);
    RaycastPath expected = RayByRay(from, dir, s);
    std::string at = "path " + std::to_string(i);
    ASSERT_EQ(path.hits.size(), expected.hits.size()) << at;
    EXPECT_EQ(path.bounces, expected.bounces) << at;
    EXPECT_EQ(path.stuck, expected.stuck) << at;
    EXPECT_TRUE(SameBits(path.lastOrigin, expected.lastOrigin)) << at;
    EXPECT_TRUE(SameBits(path.lastDirection, expected.lastDirection)) << at;
    for (size_t k = 0; k < path.hits.size(); ++k) {
      const RaycastHit &a = path.hits[k], &b = expected.hits[k];
      ASSERT_EQ(a.collider, b.collider) << at << " hit " << k;
      EXPECT_TRUE(SameBits(a.distance, b.distance) && SameBits(a.point, b.point) && SameBits(a.normal, b.normal))
          << at << " hit " << k;
      general += !dynamic_cast<BoxCollider*>(a.collider) || !(a.collider->transform().rotation() == Quat{});
    }
    bounces += path.bounces;
    stuck += path.stuck;
  }
  // The paths did bounce, end on surfaces and struck shapes the inline box test does not cover.
  EXPECT_GT(bounces, 4000);
  EXPECT_GT(stuck, 100);
  EXPECT_GT(general, 100);
}

INSTANTIATE_TEST_SUITE_P(Worlds, RayWalk, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "BehindTheWalls" : "Around"; });

}  // namespace
}  // namespace engine::testing
