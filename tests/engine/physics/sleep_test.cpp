// Bodies at rest sleep, are not written back while asleep, and wake for whatever the world
// changes around them; a change elsewhere leaves them asleep.
#include "engine/runtime/engine.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

class Sleep : public PhysicsTest {
 public:
  using PhysicsTest::engine;  // the cases below reach it
  BoxCollider* floor = nullptr;
  BoxCollider* wall = nullptr;
  Rigidbody* box = nullptr;

  void Place() {
    floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    wall = Box("wall", {20, 1, 0}, {1, 2, 1});
    BoxCollider* c = Box("box", {0, 0.5f, 0}, {1, 1, 1});
    box = c->gameObject().AddComponent<Rigidbody>();
  }
  // Steps until the box sleeps (at most five seconds).
  bool SettleAsleep() {
    for (int i = 0; i < 300 && !box->IsSleeping(); ++i) Steps(1);
    return box->IsSleeping();
  }
};

TEST_F(Sleep, RestingBodySleepsAndIsNotWrittenBack) {
  Place();
  Steps(1);
  EXPECT_FALSE(box->IsSleeping()) << "a body starts awake";
  ASSERT_TRUE(SettleAsleep());
  uint64_t at = box->transform().changedAt();
  Vec3 pos = box->transform().position();
  Steps(30);
  EXPECT_TRUE(box->IsSleeping());
  EXPECT_EQ(box->transform().changedAt(), at) << "a sleeping body's pose is left alone";
  EXPECT_EQ(box->transform().position(), pos);
}

// While every dynamic body sleeps the world leaves Bullet's step out; a kinematic body moving
// up to a sleeping one must still wake it, and push at the speed of its last move, not of all
// it moved while the steps were left out.
// The pusher comes at 2 m/s (the last steps before it touches are Bullet's) or at 45 m/s
// (0.9 a step: from half a metre off, out of reach, into touch).
class SleepPush : public Sleep, public ::testing::WithParamInterface<float> {};

TEST_P(SleepPush, KinematicBodyMovingUpWakesASleeperAndPushesAtItsOwnSpeed) {
  Place();
  ASSERT_TRUE(SettleAsleep());
  BoxCollider* pusher = Box("pusher", {-6, 0.5f, 0}, {1, 1, 1});
  pusher->gameObject().AddComponent<Rigidbody>()->isKinematic = true;
  const float speed = GetParam(), dt = engine.time().fixedDeltaTime;
  bool woke = false;
  float fastest = 0;
  const long leftOut = world().stats().stepsLeftOut;
  for (int i = 0; i < 6.5f / (speed * dt); ++i) {
    pusher->transform().SetPosition(pusher->transform().position() + Vec3{speed * dt, 0, 0});
    Steps(1);
    woke = woke || !box->IsSleeping();
    fastest = std::max(fastest, box->velocity().x);
  }
  EXPECT_GT(world().stats().stepsLeftOut, leftOut) << "Bullet stepped all the way";
  EXPECT_TRUE(woke);
  EXPECT_GT(box->transform().position().x, 0.5f) << "pushed along";
  EXPECT_LT(fastest, 2 * speed) << "pushed at the pusher's own speed";
}
INSTANTIATE_TEST_SUITE_P(Speeds, SleepPush, ::testing::Values(2.f, 45.f));

struct WakeCase {
  const char* name;
  void (*cause)(Sleep&);
  bool wakes;
};

void PrintTo(const WakeCase& c, std::ostream* os) { *os << c.name; }

class SleepWake : public Sleep, public ::testing::WithParamInterface<WakeCase> {};

TEST_P(SleepWake, WakesForWhatChangesAroundIt) {
  Place();
  ASSERT_TRUE(SettleAsleep());
  GetParam().cause(*this);
  // Where the cause left it (a teleport moves it), so only the steps after count as moving.
  Vec3 rest = box->transform().position();
  Quat restTurn = box->transform().rotation();
  Steps(10);
  bool moved = Distance(box->transform().position(), rest) > 0.01f || box->transform().rotation() != restTurn;
  EXPECT_EQ(moved, GetParam().wakes) << "now at " << box->transform().position().x << ", "
                                     << box->transform().position().y;
}

const WakeCase kWakeCases[] = {
    {"pushed", [](Sleep& s) { s.box->AddForce({0, 0, 300}); }, true},
    {"given_a_speed", [](Sleep& s) { s.box->SetVelocity({2, 0, 0}); }, true},
    {"spun", [](Sleep& s) { s.box->SetAngularVelocity({0, 3, 0}); }, true},
    {"caught_in_a_blast", [](Sleep& s) { s.box->AddExplosionForce(500, {-1, 0.5f, 0}, 3); }, true},
    {"teleported", [](Sleep& s) { s.box->transform().SetPosition({0, 3, 0}); }, true},
    {"floor_destroyed", [](Sleep& s) { s.engine.Destroy(&s.floor->gameObject()); }, true},
    {"floor_collider_off", [](Sleep& s) { s.floor->SetEnabled(false); }, true},
    {"floor_moved_away", [](Sleep& s) { s.floor->transform().SetPosition({0, -5, 0}); }, true},
    {"floor_made_a_trigger", [](Sleep& s) { s.floor->SetTrigger(true); }, true},
    {"gravity_turned", [](Sleep&) { Physics::SetGravity({3, -9.81f, 0}); }, true},
    {"a_wall_far_away_moves", [](Sleep& s) { s.wall->transform().SetPosition({20, 3, 0}); }, false},
};
INSTANTIATE_TEST_SUITE_P(Causes, SleepWake, ::testing::ValuesIn(kWakeCases),
                         [](const ::testing::TestParamInfo<WakeCase>& i) { return std::string(i.param.name); });

// A body turning steadily in empty space counts as at rest only while it turns slower than its
// own threshold, which may be changed while it is in the world.
struct SpinCase {
  const char* name;
  float threshold;  // 0: left at the default
  float spin;       // radians per second
  bool sleeps;
};

void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

class SleepThreshold : public Sleep, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(SleepThreshold, TurnRateBelowTheBodysOwnThresholdCountsAsRest) {
  Rigidbody* rb = Sphere("spinner", {0, 5, 0}, 0.5f)->gameObject().AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->angularDrag = 0;
  Steps(1);
  rb->SetAngularVelocity({0, GetParam().spin, 0});
  if (GetParam().threshold > 0) rb->sleepAngularVelocity = GetParam().threshold;
  Steps(static_cast<int>(4 / engine.time().fixedDeltaTime));
  EXPECT_EQ(rb->IsSleeping(), GetParam().sleeps) << "turning at " << rb->angularVelocity().y;
}

const SpinCase kSpinCases[] = {
    {"default_threshold_slow_spin", 0, 0.5f, true},
    {"default_threshold_faster_spin", 0, 1.5f, false},
    {"raised_threshold_same_spin", 2, 1.5f, true},
    {"raised_threshold_faster_spin", 2, 2.5f, false},
};
INSTANTIATE_TEST_SUITE_P(Spins, SleepThreshold, ::testing::ValuesIn(kSpinCases),
                         [](const ::testing::TestParamInfo<SpinCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace engine::testing
