#include <cmath>
#include <cstring>

#include "engine/physics/collider.h"
#include "engine/physics/shape_tests.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

struct RayCase {
  const char* name;
  Vec3 origin, dir;
  float maxDistance;
  bool hits;
  float distance;  // expected when it hits
  Vec3 normal;
  const char* collider;
};

// One box turned about z, one sphere, capsules along each axis, one scaled box; each ray
// checked for the exact answer and against Bullet's general world ray test.
class RaycastTable : public PhysicsTest {
 protected:
  void SetUp() override {
    Box("box", {0, 0, 0}, {2, 2, 2});
    Box("turned", {10, 0, 0}, {2, 2, 2}, 0, Quat::AngleAxis(45, {0, 0, 1}));
    Sphere("sphere", {0, 10, 0}, 1);
    Capsule("capX", {0, -10, 0}, 0.5f, 3, 0);
    Capsule("capY", {10, 10, 0}, 0.5f, 3, 1);
    Capsule("capZ", {-10, 0, 0}, 0.5f, 3, 2);
    Box("scaled", {0, 0, 10}, {1, 1, 1})->transform().SetLocalScale({4, 2, 2});
    Physics::SyncTransforms();
  }
};

TEST_F(RaycastTable, ExactHitsMatchBulletsGeneralRayTest) {
  const float r2 = std::sqrt(2.f);
  const RayCase cases[] = {
      {"box face", {-5, 0, 0}, {1, 0, 0}, 100, true, 4, {-1, 0, 0}, "box"},
      {"box top, unnormalised dir", {0.5f, 5, 0.3f}, {0, -3, 0}, 100, true, 4, {0, 1, 0}, "box"},
      {"box out of reach", {-5, 0, 0}, {1, 0, 0}, 3.9f, false, 0, {}, nullptr},
      {"box just in reach", {-5, 0, 0}, {1, 0, 0}, 4.01f, true, 4, {-1, 0, 0}, "box"},
      {"box missed beside", {-5, 1.5f, 0}, {1, 0, 0}, 100, false, 0, {}, nullptr},
      {"turned box face", {7, -3, 0}, {1, 1, 0}, 100, true, 3 * r2 - 1, {-1 / r2, -1 / r2, 0}, "turned"},
      {"sphere from below", {0, 5, 0}, {0, 1, 0}, 100, true, 4, {0, -1, 0}, "sphere"},
      {"sphere off centre", {0.6f, 10, -5}, {0, 0, 1}, 100, true, 5 - 0.8f, {0.6f, 0, -0.8f}, "sphere"},
      {"capsule x body", {0, -10, -5}, {0, 0, 1}, 100, true, 4.5f, {0, 0, -1}, "capX"},
      {"capsule x cap", {-5, -10, 0}, {1, 0, 0}, 100, true, 3.5f, {-1, 0, 0}, "capX"},
      {"capsule y cap", {10, 5, 0}, {0, 1, 0}, 100, true, 3.5f, {0, -1, 0}, "capY"},
      {"capsule y body slanted", {5, 10.5f, 0}, {1, 0, 0}, 100, true, 4.5f, {-1, 0, 0}, "capY"},
      {"capsule z body", {-10, 5, 0.9f}, {0, -1, 0}, 100, true, 4.5f, {0, 1, 0}, "capZ"},
      {"scaled box", {-9, 0, 10}, {1, 0, 0}, 100, true, 7, {-1, 0, 0}, "scaled"},
      {"nothing there", {50, 50, 50}, {1, 0, 0}, 100, false, 0, {}, nullptr},
  };
  for (const RayCase& c : cases) {
    RaycastHit fast, general;
    bool f = Physics::Raycast(c.origin, c.dir, fast, c.maxDistance);
    bool g = world().RaycastGeneral(c.origin, c.dir, general, c.maxDistance, LayerMask::All(), QueryTriggers::UseGlobal);
    ASSERT_EQ(f, c.hits) << c.name;
    ASSERT_EQ(g, c.hits) << c.name << " (general)";
    if (!c.hits) continue;
    EXPECT_EQ(fast.collider->gameObject().name(), c.collider) << c.name;
    EXPECT_EQ(general.collider, fast.collider) << c.name;
    EXPECT_NEAR(fast.distance, c.distance, 1e-4f) << c.name;
    ExpectNear(fast.normal, c.normal.Normalized(), 1e-4f, c.name);
    ExpectNear(fast.point, c.origin + c.dir.Normalized() * c.distance, 1e-4f, c.name);
    // Bullet's convex cast stops within a small tolerance of rounded surfaces.
    EXPECT_NEAR(general.distance, fast.distance, 1e-2f) << c.name;
    ExpectNear(general.normal, fast.normal, 2e-2f, std::string(c.name) + " (general)");
    ExpectNear(general.point, fast.point, 1e-2f, std::string(c.name) + " (general)");
  }
}

TEST_F(RaycastTable, RandomRaysAgreeWithTheGeneralPath) {
  // Rays from outside every shape toward points near them: hit or miss and collider agree.
  RandomSource rng(7);
  const Vec3 centres[] = {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {0, -10, 0}, {10, 10, 0}, {-10, 0, 0}, {0, 0, 10}};
  int hits = 0, grazing = 0;
  for (int i = 0; i < 400; ++i) {
    Vec3 jitter{rng.Range(-2.f, 2.f), rng.Range(-2.f, 2.f), rng.Range(-2.f, 2.f)};
    Vec3 target = centres[i % 7] + jitter;
    Vec3 origin{rng.Range(-30.f, 30.f), rng.Range(-30.f, 30.f), 30};
    RaycastHit fast, general;
    bool f = Physics::Raycast(origin, target - origin, fast, 200);
    bool g = world().RaycastGeneral(origin, target - origin, general, 200, LayerMask::All(), QueryTriggers::UseGlobal);
    // Rays grazing an edge may fall either side of Bullet's cast tolerance (about 0.01):
    // rare, and the reported point is then on the surface within that tolerance.
    if (f != g) {
      ++grazing;
      const RaycastHit& h = f ? fast : general;
      Vec3 onSurface = ShapeTests::ClosestPoint(h.collider->worldShape(), h.point);
      EXPECT_LT((onSurface - h.point).Length(), 2e-2f) << i;
      continue;
    }
    if (!f) continue;
    ++hits;
    EXPECT_EQ(fast.collider, general.collider) << i;
    // Oblique rays magnify the general cast's surface tolerance.
    EXPECT_NEAR(fast.distance, general.distance, 5e-2f) << i;
    EXPECT_LT((ShapeTests::ClosestPoint(fast.collider->worldShape(), fast.point) - fast.point).Length(), 1e-3f);
  }
  EXPECT_GT(hits, 120);
  EXPECT_LE(grazing, 8);
}

// The casts' inline test for boxes that are not turned must give the general slab test's
// answers to the bit: a different last bit moves a bounce path. Rays in the play plane (run
// along z), along the other axes, from the surface and from inside, and from anywhere.
TEST(AlignedBoxRay, AnswersAsTheGeneralTestToTheBit) {
  WorldShape box;
  box.kind = ShapeKind::Box;
  box.center = {1.5f, -2.25f, 0.5f};
  box.halfExtents = {0.5f, 3, 2};
  RandomSource rng(11);
  const Vec3 fixedDirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1}, Vec3{1, 0.02f, 0}.Normalized(),
                            Vec3{-1, 0.02f, 0}.Normalized(), Vec3{1, 1, 1}.Normalized()};
  const Vec3 fixedFrom[] = {{-5, -2, 0}, {1, -2.25f, 0.5f}, {2, 0, 0}, {1, -2, 0}, {1.5f, 0.75f, 0}, {1, 5, 2.5f}};
  int hits = 0, cases = 0;
  auto check = [&](Vec3 from, Vec3 dir, float maxDistance) {
    float inv[3];
    const float d[3] = {dir.x, dir.y, dir.z};
    for (int i = 0; i < 3; ++i) inv[i] = d[i] != 0 ? 1.f / d[i] : (std::signbit(d[i]) ? -1e30f : 1e30f);
    ShapeRayHit general, inline_, scalar;
    bool g = ShapeTests::Ray(box, from, dir, inv, maxDistance, general);
    const PreparedRay ready(from, dir, inv);
    // The form the build uses, and the one without vector instructions.
    bool f = ShapeTests::RayAlignedBox(box, ready, maxDistance, inline_);
    bool s = ShapeTests::RayAlignedBoxScalar(box, ready, maxDistance, scalar);
    ++cases;
    ASSERT_EQ(f, g) << from.x << " " << from.y << " " << from.z << " dir " << dir.x << " " << dir.y << " " << dir.z;
    ASSERT_EQ(s, g) << from.x << " " << from.y << " " << from.z << " dir " << dir.x << " " << dir.y << " " << dir.z;
    if (!g) return;
    ++hits;
    for (const ShapeRayHit* h : {&inline_, &scalar}) {
      EXPECT_EQ(std::memcmp(&general.distance, &h->distance, sizeof(float)), 0);
      EXPECT_EQ(std::memcmp(&general.normal, &h->normal, sizeof(Vec3)), 0);
    }
  };
  for (Vec3 from : fixedFrom)
    for (Vec3 dir : fixedDirs) check(from, dir, 20);
  // The face the ray leaves: a hit point of a right-going ray, cast back again.
  check({1, -2, 0}, {-1, 0, 0}, 20);
  for (int i = 0; i < 2000; ++i) {
    Vec3 from{rng.Range(-4.f, 6.f), rng.Range(-8.f, 4.f), i % 2 ? 0.f : rng.Range(-4.f, 4.f)};
    Vec3 dir{rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f), i % 2 ? 0.f : rng.Range(-1.f, 1.f)};
    if (dir.SqrLength() < 1e-4f) continue;
    check(from, dir.Normalized(), rng.Range(0.5f, 12.f));
  }
  EXPECT_GT(hits, 150) << cases;
}

TEST_F(PhysicsTest, MaskTriggersAndStartingInside) {
  int grapple = Physics::NameToLayer("Grapple");
  int bounce = Physics::NameToLayer("Bounce");
  ASSERT_GE(grapple, 0);
  ASSERT_GE(bounce, 0);
  Box("near", {2, 0, 0}, {1, 1, 1}, bounce);
  Box("far", {6, 0, 0}, {1, 1, 1}, grapple);
  Sphere("trigger", {1, 0, 0}, 0.3f)->SetTrigger(true);
  RaycastHit hit;

  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "trigger");  // triggers are hit by default

  Physics::SetQueriesHitTriggers(false);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "near");
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, LayerMask::All(), QueryTriggers::Collide));
  EXPECT_EQ(hit.collider->gameObject().name(), "trigger");

  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, LayerMask(1u << grapple)));
  EXPECT_EQ(hit.collider->gameObject().name(), "far");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, LayerMask(1u << 4)));
  engine.Find("far")->SetLayer(4);  // a layer change is seen by the next cast
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, LayerMask(1u << 4)));
  EXPECT_EQ(hit.collider->gameObject().name(), "far");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, LayerMask(1u << grapple)));
  engine.Find("far")->SetLayer(grapple);

  // Inside "near", a ray does not report it but goes on to what lies beyond.
  ASSERT_TRUE(Physics::Raycast({2, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "far");
  EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);

  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "a zero direction casts nothing";

  auto all = Physics::RaycastAll({-5, 0, 0}, {1, 0, 0}, 100, LayerMask::All(), QueryTriggers::Collide);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider->gameObject().name(), "trigger");
  EXPECT_EQ(all[1].collider->gameObject().name(), "near");
  EXPECT_EQ(all[2].collider->gameObject().name(), "far");
}

TEST_F(PhysicsTest, QueriesFollowMovedDisabledAndDestroyedColliders) {
  BoxCollider* b = Box("box", {5, 0, 0}, {1, 1, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  b->transform().SetPosition({3, 0, 0});  // seen by the very next query
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 2.5f, 1e-5f);
  GameObject* holder = Object("holder", {0, 0, 0});
  b->transform().SetParent(&holder->transform());
  holder->transform().SetPosition({5, 0, 0});  // moving a parent moves the collider
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-5f);

  b->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  b->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  b->gameObject().SetActive(false);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  b->gameObject().SetActive(true);
  engine.Destroy(&b->gameObject());
  engine.RunFrames(1);
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
}

// A collider switched to or from a trigger and moved in the same update is found where it went.
TEST_F(PhysicsTest, QueriesFindAColliderMovedAsItSwitchedToOrFromATrigger) {
  struct Case {
    const char* name;
    bool trigger;    // before the switch
    bool onABody;    // a child of a kinematic body
  };
  const Case cases[] = {
      {"solid to trigger", false, false},
      {"trigger to solid", true, false},
      {"solid on a body to trigger", false, true},
      {"trigger to solid on a body", true, true},
  };
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    z += 100;  // each case apart, the earlier ones staying in the world
    Box("bystander", {-5, 0, z}, {1, 1, 1});
    BoxCollider* b = Box("box", {5, 0, z}, {1, 1, 1});
    b->SetTrigger(c.trigger);
    if (c.onABody) {
      GameObject* holder = Object("holder", {0, 0, z});
      holder->AddComponent<Rigidbody>()->isKinematic = true;
      b->transform().SetParent(&holder->transform());
    }
    auto hits = [&](float x) {
      RaycastHit hit;
      return Physics::Raycast({x, 10, z}, {0, -1, 0}, hit, 100, LayerMask::All(), QueryTriggers::Collide) &&
             hit.collider == b;
    };
    Steps(1);
    ASSERT_TRUE(hits(5));
    b->SetTrigger(!c.trigger);
    b->transform().SetPosition({50, 0, z});
    Steps(1);
    EXPECT_TRUE(hits(50));
    EXPECT_FALSE(hits(5));
  }
}

// Between steps a query brings up to date only what moved since the query before it: every
// move in between is seen, however many queries ran and whichever rows they cast along, and
// a setting written straight into a field still counts from the next step.
TEST_F(PhysicsTest, QueriesBetweenStepsSeeEveryMoveSinceThePreviousQuery) {
  GameObject* holder = Object("holder", {0, 2, 0});
  BoxCollider* a = Box("a", {5, 0, 0}, {1, 1, 1});
  BoxCollider* b = Box("b", {5, 2, 0}, {1, 1, 1});
  b->transform().SetParent(&holder->transform());
  SphereCollider* c = Sphere("c", {5, 4, 0}, 0.5f);
  auto distance = [](float row) {
    RaycastHit hit;
    return Physics::Raycast({0, row, 0}, {1, 0, 0}, hit, 100) ? hit.distance : -1.f;
  };
  EXPECT_FLOAT_EQ(distance(0), 4.5f);
  a->transform().SetPosition({3, 0, 0});
  EXPECT_FLOAT_EQ(distance(4), 4.5f);  // a row that did not change
  holder->transform().SetPosition({2, 2, 0});
  EXPECT_FLOAT_EQ(distance(0), 2.5f);  // moved before the last query
  EXPECT_FLOAT_EQ(distance(2), 6.5f);  // moved with its parent since
  a->transform().SetPosition({8, 0, 0});
  holder->transform().SetPosition({0, 2, 0});
  EXPECT_FLOAT_EQ(distance(2), 4.5f);
  EXPECT_FLOAT_EQ(distance(0), 7.5f);
  c->radius = 2;  // no setter: the step picks it up
  Steps(1);
  EXPECT_FLOAT_EQ(distance(4), 3.f);
}

TEST_F(PhysicsTest, RaysHitTheCollidersOfABodyWhereverItFell) {
  GameObject* o = Object("crate", {0, 5, 0});
  o->AddComponent<Rigidbody>();
  o->AddComponent<BoxCollider>();
  GameObject* child = Object("lid", {0, 6, 0});
  child->transform().SetParent(&o->transform());
  child->AddComponent<SphereCollider>()->SetRadius(0.25f);
  Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  Steps(150);
  RaycastHit fast, general;
  ASSERT_TRUE(Physics::Raycast({0, 20, 0}, {0, -1, 0}, fast));
  ASSERT_TRUE(world().RaycastGeneral({0, 20, 0}, {0, -1, 0}, general, 100, LayerMask::All(), QueryTriggers::UseGlobal));
  EXPECT_EQ(fast.collider->gameObject().name(), "lid");
  EXPECT_EQ(general.collider, fast.collider);
  EXPECT_NEAR(fast.distance, general.distance, 2e-3f);
  EXPECT_NEAR(fast.point.y, 1.75f, 0.05f);  // crate resting at 0.5, lid top 1.25 above it
  EXPECT_EQ(fast.rigidbody(), o->GetComponent<Rigidbody>());
}

// Two bounce walls ten units apart: each reflected ray starts on the wall it left and must
// reach the opposite wall, never the one it starts on.
TEST_F(PhysicsTest, RaysCastFromAHitPointLeaveTheSurface) {
  Box("left", {-5.5f, 0, 0}, {1, 200, 4});
  Box("right", {5.5f, 0, 0}, {1, 200, 4});
  for (Vec3 start : {Vec3{1, 0, 0}, Vec3{1, 0.01f, 0}, Vec3{-1, -0.013f, 0}}) {
    Vec3 dir = start.Normalized();
    Vec3 from{dir.x > 0 ? -5.f : 5.f, 0, 0};  // on a wall's face
    for (int i = 0; i < 500; ++i) {
      RaycastHit hit;
      ASSERT_TRUE(Physics::Raycast(from, dir, hit, 20)) << i;
      ASSERT_GT(hit.distance, 9.99f) << i;
      from = {hit.point.x, hit.point.y, 0};
      dir = Reflect(dir, hit.normal);
    }
  }
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Many colliders, then some moved (the query tree is refitted) and some removed (rebuilt):
// the closest hit stays the one a plain walk over every collider finds.
TEST_F(PhysicsTest, ClosestHitSurvivesMovesAndRemovals) {
  RandomSource rng(3);
  std::vector<Collider*> all;
  for (int i = 0; i < 150; ++i) {
    Vec3 p{rng.Range(-20.f, 20.f), rng.Range(-20.f, 20.f), rng.Range(-4.f, 4.f)};
    if (i % 3 == 0)
      all.push_back(Box("b", p, {rng.Range(0.2f, 3.f), rng.Range(0.2f, 3.f), 1}, 0, Quat::AngleAxis(rng.Range(0.f, 90.f), {0, 0, 1})));
    else if (i % 3 == 1)
      all.push_back(Sphere("s", p, rng.Range(0.2f, 1.5f)));
    else
      all.push_back(Capsule("c", p, 0.3f, 2, i % 2 ? 0 : 1));
  }
  auto check = [&](const char* stage) {
    for (int i = 0; i < 200; ++i) {
      Vec3 o{rng.Range(-25.f, 25.f), rng.Range(-25.f, 25.f), 0};
      Vec3 d{rng.Range(-1.f, 1.f), rng.Range(-1.f, 1.f), 0};
      RaycastHit hit;
      bool got = Physics::Raycast(o, d, hit, 30);
      float best = 30;
      Collider* want = nullptr;
      for (Collider* c : all) {
        if (!c->enabledAndActive()) continue;
        ShapeRayHit h;
        if (ShapeTests::Ray(c->worldShape(), o, d.Normalized(), best, h) && (h.distance < best || !want))
          best = h.distance, want = c;
      }
      ASSERT_EQ(got, want != nullptr) << stage << " ray " << i;
      if (got) {
        EXPECT_NEAR(hit.distance, best, 1e-4f) << stage << " ray " << i;
      }
    }
  };
  check("built");
  for (int i = 0; i < 150; i += 4) all[i]->transform().SetPosition(all[i]->transform().position() + Vec3{7, -3, 0});
  check("moved");
  for (int i = 1; i < 150; i += 5) all[i]->SetEnabled(false);
  check("removed");
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// A character as rigs are built: the tag on the root, which holds the body, and the capsule
// on an untagged child.
TEST_F(PhysicsTest, ASightRayNamesTheTaggedBodyObjectOfTheCollider) {
  GameObject* player = Object("Player", {0, 0, 0});
  player->SetTag("Player");
  player->AddComponent<Rigidbody>()->SetKinematic(true);
  GameObject* character = Object("Character", {0, 0, 0});
  character->transform().SetParent(&player->transform(), false);
  character->AddComponent<CapsuleCollider>();
  Box("crate", {0, 0, 5}, {1, 1, 1});

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({-10, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(&hit.collider->gameObject(), character) << "the collider is still the one struck";
  EXPECT_EQ(&hit.gameObject(), player);
  EXPECT_TRUE(hit.transform().gameObject().CompareTag("Player"));
  // After the player moves, the sight still finds it; a collider without a body names itself.
  player->transform().SetPosition({0, 3, 0});
  ASSERT_TRUE(Physics::Raycast({-10, 3, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(&hit.gameObject(), player);
  ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject().name(), "crate");
}

}  // namespace
}  // namespace engine::testing
