// Chasers: sight by one ray, the chase in physics steps, one catch per level.
#include "engine/physics/box_collider.h"
#include "game/targets/chase_player_in_view.h"
#include "game/targets/player_in_view_check.h"
#include "targets_fixture.h"

namespace targets_test {
namespace {

// Player at the origin with helpers for eyes, walls and chasers along the x axis, where each ray
// runs straight through the player's centre.
class SightChase : public TargetsTest {
 public:
  engine::GameObject* player = nullptr;

  // Also called again by the table test: the base class replaces the engine, so the player must be
  // created anew each time.
  void SetUp() override {
    TargetsTest::SetUp();
    player = Object("Player", {0, 0, 0}, nullptr, "Player");
    player->SetTag("Player");
    // Puts the near surface at x = 0.5, which is why ray lengths are half a unit less than the
    // eye's x.
    player->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
  }
  static engine::LayerMask Mask(std::initializer_list<std::string> layers) { return engine::Physics::GetMask(layers); }
  // The mask holds the player's own layer and one wall layer; a wall on any other layer is left
  // out of the ray test.
  PlayerInViewCheck* Check(engine::GameObject* o) {
    auto* v = o->AddComponent<PlayerInViewCheck>();
    v->playerTag = "Player";
    v->findByTag = true;
    v->checklayers = Mask({"Player", "Grapple"});
    return v;
  }
  ChasePlayerInView* Chaser(const std::string& name, Vec3 pos) {
    engine::GameObject* o = Object(name, pos, nullptr, "Enemy");
    auto* anim = o->AddComponent<engine::Animator>();
    Check(o);
    auto* c = o->AddComponent<ChasePlayerInView>();
    c->animator = anim;
    return c;
  }
  // Half a unit thick along x, so a wall at 3.5 fills 3.25 to 3.75, and wide enough to cut the
  // ray.
  void Wall(Vec3 pos, const char* layer) {
    Object("Wall", pos, nullptr, layer)->AddComponent<engine::BoxCollider>()->SetSize({0.5f, 4, 4});
  }
  bool Running(ChasePlayerInView* c) { return c->animator->GetBool(c->running); }
};

TEST_F(SightChase, OneRayDecidesWhetherThePlayerIsSeen) {
  struct Case {
    const char* name;
    float distance;        // from the player's collider surface to the ray's origin
    const char* blocker;   // layer of a wall half-way, or null
    bool seen;
  };
  const Case cases[] = {
      {"in plain view at 9", 9, nullptr, true},
      {"beyond the view distance at 11", 11, nullptr, false},
      {"behind a wall on the checked layers", 6, "Grapple", false},
      {"a wall on another layer does not block", 6, "Bounce", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous case's eye and wall with their engine, so pointers from before this call
    // are dead.
    SetUp();
    engine::GameObject* eye = Object("Eye", {c.distance + 0.5f, 0, 0});
    PlayerInViewCheck* v = Check(eye);
    // Half-way for distance 6 is 6 / 2 + 0.5 = 3.5, between the surface at 0.5 and the eye at 6.5.
    if (c.blocker) Wall({c.distance / 2 + 0.5f, 0, 0}, c.blocker);
    Steps(1);
    // Finding the player by tag does not depend on the ray, so this holds even when the view is
    // blocked.
    EXPECT_EQ(v->Player(), player);
    EXPECT_EQ(v->HasPlayerInView(), c.seen);
  }
}

TEST_F(SightChase, NoPlayerFoundMeansNothingIsSeen) {
  PlayerInViewCheck* v = Check(Object("Eye", {3, 0, 0}));
  v->findByTag = false;
  v->findByName = true;
  v->playerName = "Nobody";
  Steps(1);
  EXPECT_FALSE(v->Player());
  EXPECT_FALSE(v->HasPlayerInView());
}

TEST_F(SightChase, SeenPlayerIsChasedAtRunSpeedAndCaughtOnce) {
  ChasePlayerInView* a = Chaser("A", {8, 0, 0});
  ChasePlayerInView* b = Chaser("B", {-8, 0, 0});
  int raised = 0;
  // The event is static and outlives this test, while the handler refers to a local; hence the id
  // kept for Remove at the end.
  int id = ChasePlayerInView::OnPlayerCaught().Add([&] { ++raised; });
  Steps(2);
  EXPECT_TRUE(a->foundPlayer);
  EXPECT_TRUE(Running(a));
  // Two steps at 5 units a second and 0.02 s each make 0.2, so x is 7.8.
  EXPECT_NEAR(a->transform().position().x, 8 - 2 * 5 * 0.02f, 1e-4f);
  // Both reach 5 units in the same step: one catch.
  Steps(40);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(ChasePlayerInView::CaughtPlayer());
  EXPECT_FALSE(Running(a));
  EXPECT_FALSE(Running(b));
  // A step covers 0.1, so the chaser stops no more than one step past the 5 unit limit.
  EXPECT_NEAR(a->transform().position().x, 5, 0.1f);
  EXPECT_LE(a->transform().position().x, 5.f);
  float stopped = a->transform().position().x;
  Steps(5);
  EXPECT_EQ(a->transform().position().x, stopped);
  EXPECT_EQ(Events("caught").size(), 1u);
  // Each chaser reports its own sighting, but they share the one catch.
  EXPECT_EQ(Events("sight").size(), 2u);
  ChasePlayerInView::OnPlayerCaught().Remove(id);
}

TEST_F(SightChase, ChaserThatNeverSawThePlayerDoesNotCatchIt) {
  Wall({1.5f, 0, 0}, "Grapple");
  // At 3 units it is already inside the catch distance, so only the lack of a sighting prevents
  // the catch.
  ChasePlayerInView* c = Chaser("C", {3, 0, 0});
  Steps(20);
  EXPECT_FALSE(c->foundPlayer);
  EXPECT_FALSE(ChasePlayerInView::CaughtPlayer());
  EXPECT_EQ(c->transform().position().x, 3);
}

TEST_F(SightChase, OnceSeenTheChaseGoesOnBehindWalls) {
  ChasePlayerInView* c = Chaser("C", {9, 0, 0});
  // Lowered so that a catch cannot end the chase during the few steps measured.
  c->catchDistance = 0.5f;
  Steps(2);
  ASSERT_TRUE(c->foundPlayer);
  Wall({4, 0, 0}, "Grapple");
  float x = c->transform().position().x;
  Steps(5);
  EXPECT_LT(c->transform().position().x, x);
}

TEST_F(SightChase, KilledChaserMakesAtMostOneMoreStepAndLosesItsChase) {
  ChasePlayerInView* c = Chaser("C", {9, 0, 0});
  c->catchDistance = 0.5f;
  Steps(2);
  // The component is gone after the next step, so later checks go through the object and not
  // through c.
  engine::GameObject& o = c->gameObject();
  c->animator->SetEnabled(false);  // what the ragdoll switch does on a kill
  float x = o.transform().position().x;
  Steps(1);
  EXPECT_GE(o.transform().position().x, x - 5 * 0.02f - 1e-4f);
  EXPECT_FALSE(o.GetComponent<ChasePlayerInView>());
  x = o.transform().position().x;
  Steps(5);
  EXPECT_EQ(o.transform().position().x, x);
}

TEST_F(SightChase, ChaserFacesTheCameraAtFirst) {
  ChasePlayerInView* c = Chaser("C", {3, 0, 0});
  c->gameObject().transform().SetRotation(engine::Quat::Euler({0, 90, 0}));
  // Keeps the player out of sight, so the facing checked is that of a chaser that has not begun
  // its chase.
  Wall({1.5f, 0, 0}, "Grapple");
  Steps(1);
  Vec3 f = c->transform().forward();
  EXPECT_NEAR(f.z, -1, 1e-4f);
}

}  // namespace
}  // namespace targets_test
