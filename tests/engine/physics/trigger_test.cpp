#include <functional>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/collider.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

std::vector<std::string>* g_log = nullptr;

// Writes "<own object> touched <other object>" for each contact it hears.
class ContactLog : public Component {
 public:
  void OnTriggerContact(Collider& other) override {
    if (g_log) g_log->push_back(gameObject().name() + " touched " + other.gameObject().name());
  }
};

class TriggerTest : public PhysicsTest {
 protected:
  std::vector<std::string> log;
  void SetUp() override { g_log = &log; }
  void TearDown() override { g_log = nullptr; }
  template <class C>
  C* Listening(C* c) {
    c->gameObject().template AddComponent<ContactLog>();
    return c;
  }
};

TEST_F(TriggerTest, EachOverlapIsReportedOnceOnBothObjects) {
  SphereCollider* zone = Listening(Sphere("zone", {0, 0, 0}, 1));
  zone->SetTrigger(true);
  BoxCollider* crate = Listening(Box("crate", {5, 0, 0}, {1, 1, 1}));
  Steps(2);
  EXPECT_TRUE(log.empty());

  crate->transform().SetPosition({1.2f, 0, 0});  // face at 0.7: inside the zone
  Steps(3);
  EXPECT_EQ(log, (std::vector<std::string>{"zone touched crate", "crate touched zone"}));

  log.clear();
  crate->transform().SetPosition({4, 0, 0});
  Steps(1);
  crate->transform().SetPosition({0, 0, 0});
  Steps(2);
  EXPECT_EQ(log, (std::vector<std::string>{"zone touched crate", "crate touched zone"})) << "a new overlap after leaving";

  log.clear();
  crate->SetEnabled(false);
  Steps(1);
  crate->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(log.size(), 2u) << "a collider switched back on starts a new overlap";
}

TEST_F(TriggerTest, OrderIsTheSameOnEveryRun) {
  auto run = [this] {
    log.clear();
    Engine fresh;
    g_log = &log;
    auto put = [&](const char* name, Vec3 p, bool trigger) {
      GameObject* o = fresh.CreateObject(name);
      o->transform().SetPosition(p);
      o->AddComponent<ContactLog>();
      o->AddComponent<SphereCollider>()->isTrigger = trigger;
    };
    put("b", {0.5f, 0, 0}, false);
    put("t1", {0, 0, 0}, true);
    put("a", {-0.5f, 0, 0}, false);
    put("t2", {0.2f, 0, 0}, true);
    fresh.RunFrames(2, fresh.time().fixedDeltaTime);
    return log;
  };
  std::vector<std::string> first = run();
  EXPECT_EQ(first, run());
  // Pairs by the creation order of their colliders; the trigger's side hears first.
  EXPECT_EQ(first, (std::vector<std::string>{"t1 touched b", "b touched t1", "t2 touched b", "b touched t2",
                                             "t1 touched a", "a touched t1", "t1 touched t2", "t2 touched t1",
                                             "t2 touched a", "a touched t2"}));
}

TEST_F(TriggerTest, SwitchingFlagsAndLayersAtRunTime) {
  int ragdoll = Physics::NameToLayer("Ragdoll");
  int trigger = Physics::NameToLayer("Trigger");
  BoxCollider* gate = Listening(Box("gate", {0, 0, 0}, {2, 2, 2}, trigger));
  BoxCollider* limb = Listening(Box("limb", {0.5f, 0, 0}, {1, 1, 1}, ragdoll));
  Steps(1);
  EXPECT_TRUE(log.empty()) << "two solid colliders report nothing";

  Physics::IgnoreLayerCollision(trigger, ragdoll);
  gate->SetTrigger(true);
  Steps(1);
  EXPECT_TRUE(log.empty()) << "the layer matrix keeps the pair apart";

  Physics::IgnoreLayerCollision(trigger, ragdoll, false);
  Steps(1);
  EXPECT_EQ(log.size(), 2u);

  // The limb itself turning trigger keeps the same overlap: not reported again.
  log.clear();
  limb->SetTrigger(true);
  Steps(2);
  EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, DisabledListenersAndCollidersOfOneBodyStayQuiet) {
  SphereCollider* zone = Sphere("zone", {0, 0, 0}, 1);
  zone->SetTrigger(true);
  ContactLog* quiet = zone->gameObject().AddComponent<ContactLog>();
  quiet->SetEnabled(false);
  // A body whose own trigger sits inside its solid collider on a child.
  GameObject* body = Object("body", {0, 0, 0});
  body->AddComponent<Rigidbody>()->isKinematic = true;
  body->AddComponent<ContactLog>();
  body->AddComponent<SphereCollider>()->SetTrigger(true);
  GameObject* part = Object("part", {0, 0, 0});
  part->transform().SetParent(&body->transform());
  part->AddComponent<BoxCollider>();
  Steps(1);
  // The zone's only listener is off, the part has none, and the body's own trigger and
  // part move together: only the body hears of the zone, once through its own trigger and
  // once through the part, whose contacts reach the body's object above it.
  EXPECT_EQ(log, (std::vector<std::string>{"body touched zone", "body touched zone"}));
}

// Each way a side can change without its transform moving must count, as a move would: one
// change at a time in a still world, made, undone (the pair ends) and made again (reported
// anew).
TEST_F(TriggerTest, EveryChangeOfASideAtRestIsSeen) {
  const int solid = Physics::NameToLayer("Ragdoll"), trigger = Physics::NameToLayer("Trigger"), apart = 23;
  Physics::IgnoreLayerCollision(trigger, apart);
  struct Case {
    const char* name;
    std::function<void(BoxCollider& gate, BoxCollider& thing, bool on)> apply;
    Vec3 thingAt = {0.5f, 0, 0};
  };
  const Case cases[] = {
      {"trigger resized by a field write", [](BoxCollider& g, BoxCollider&, bool on) { g.size = on ? Vec3{7, 1, 1} : Vec3{1, 1, 1}; },
       {3, 0, 0}},
      {"centre of the other written", [](BoxCollider&, BoxCollider& t, bool on) { t.center = on ? Vec3{-3, 0, 0} : Vec3{}; },
       {3, 0, 0}},
      {"trigger flag written", [](BoxCollider& g, BoxCollider&, bool on) { g.isTrigger = on; }},
      {"layer changed in place", [&](BoxCollider&, BoxCollider& t, bool on) { t.gameObject().SetLayer(on ? solid : apart); }},
      {"re-enabled in place", [](BoxCollider&, BoxCollider& t, bool on) { t.SetEnabled(on); }},
      {"the shared body goes", [](BoxCollider& g, BoxCollider& t, bool on) {
         if (on) {
           Destroy(t.attachedRigidbody());
         } else if (!t.attachedRigidbody()) {
           t.transform().SetParent(&g.transform());
           g.gameObject().AddComponent<Rigidbody>()->isKinematic = true;
         }
       }},
      // Last: it parts every earlier pair too.
      {"layer matrix changed", [&](BoxCollider&, BoxCollider&, bool on) { Physics::IgnoreLayerCollision(trigger, solid, !on); }},
  };
  float x = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case far from the others, which stay in the world.
    x += 100;
    // A few bystanders, so that most of the world stands still around the pair.
    for (int i = 0; i < 6; ++i) Box("rock", {x - 10.f - 2 * i, 0, 0}, {1, 1, 1}, solid);
    BoxCollider* gate = Listening(Box("gate", {x, 0, 0}, {1, 1, 1}, trigger));
    gate->SetTrigger(true);
    BoxCollider* thing = Listening(Box("thing", c.thingAt + Vec3{x, 0, 0}, {1, 1, 1}, solid));
    c.apply(*gate, *thing, false);
    Steps(2);
    EXPECT_TRUE(log.empty());
    for (int round = 0; round < 2; ++round) {
      log.clear();
      c.apply(*gate, *thing, true);
      Steps(2);
      EXPECT_EQ(log, (std::vector<std::string>{"gate touched thing", "thing touched gate"})) << "round " << round;
      c.apply(*gate, *thing, false);
      Steps(2);
    }
    log.clear();
  }
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

struct PairCase {
  const char* name;
  Vec3 offset;   // of the second shape from the first
  bool touches;
};

// Exact overlap, not box overlap: each pair's boxes overlap in every case.
TEST_F(PhysicsTest, TriggerOverlapIsExactForEveryShapePair) {
  const PairCase capsuleBox[] = {
      {"capsule side in the box", {0.9f, 0, 0}, true},  // capsule (r 0.5) along y, box half 0.5
      {"capsule end beside a box corner", {0.9f, 1.4f, 0}, false},  // corner 0.57 from the end
      {"capsule end over a box corner", {0.8f, 1.3f, 0}, true},     // corner 0.42 from the end
  };
  for (const PairCase& c : capsuleBox) {
    Engine e;
    auto* a = e.CreateObject("capsule")->AddComponent<CapsuleCollider>();
    a->isTrigger = true;
    a->height = 2;
    a->gameObject().AddComponent<ContactLog>();
    GameObject* b = e.CreateObject("box");
    b->transform().SetPosition(c.offset);
    b->AddComponent<BoxCollider>();
    std::vector<std::string> seen;
    g_log = &seen;
    e.RunFrames(1, e.time().fixedDeltaTime);
    g_log = nullptr;
    EXPECT_EQ(!seen.empty(), c.touches) << c.name;
  }
  const PairCase turnedBoxes[] = {
      {"turned corner into the face", {1.2f, 0, 0}, true},  // corner 0.707 out: at x 0.493
      {"diagonal, apart", {1, 1, 0}, false},
      {"diagonal, touching", {0.8f, 0.8f, 0}, true},
  };
  for (const PairCase& c : turnedBoxes) {
    Engine e;
    auto* a = e.CreateObject("box")->AddComponent<BoxCollider>();
    a->isTrigger = true;
    a->gameObject().AddComponent<ContactLog>();
    GameObject* b = e.CreateObject("turned");
    b->transform().SetPosition(c.offset);
    b->transform().SetRotation(Quat::AngleAxis(45, {0, 0, 1}));
    b->AddComponent<BoxCollider>();
    std::vector<std::string> seen;
    g_log = &seen;
    e.RunFrames(1, e.time().fixedDeltaTime);
    g_log = nullptr;
    EXPECT_EQ(!seen.empty(), c.touches) << c.name;
  }
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Collects every pair of objects a contact is reported for, by their numbers.
std::set<std::pair<int, int>>* g_pairs = nullptr;
class PairLog : public Component {
 public:
  int number = 0;
  void OnTriggerContact(Collider& other) override {
    int o = other.gameObject().GetComponent<PairLog>()->number;
    if (g_pairs) g_pairs->insert({std::min(number, o), std::max(number, o)});
  }
};

// Many spheres, standing alone and on kinematic and dynamic bodies, moved, switched between
// layers, resized and turned trigger by direct writes, switched off and on, step after step:
// each step's reports must be exactly the overlaps (a trigger among the two, layers that touch)
// that did not exist on the step before.
TEST_F(PhysicsTest, TriggerReportsMatchEveryOverlapThatStarts) {
  const int layers[3] = {20, 21, 22};
  world().IgnoreLayerCollision(21, 22, true);
  std::mt19937 rng(7);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  auto place = [&] { return Vec3{uniform(0, 6), uniform(0, 6), uniform(-0.5f, 0.5f)}; };
  const int n = 48;
  std::vector<SphereCollider*> spheres;
  for (int i = 0; i < n; ++i) {
    SphereCollider* s = Sphere("s" + std::to_string(i), place(), uniform(0.2f, 0.9f), layers[pick(3)]);
    s->isTrigger = i % 4 == 0;
    s->gameObject().AddComponent<PairLog>()->number = i;
    if (i % 5 == 1) s->gameObject().AddComponent<Rigidbody>()->SetKinematic(true);
    if (i % 7 == 3) s->gameObject().AddComponent<Rigidbody>()->SetUseGravity(false);
    spheres.push_back(s);
  }
  auto overlapping = [&] {
    std::set<std::pair<int, int>> now;
    for (int a = 0; a < n; ++a)
      for (int b = a + 1; b < n; ++b) {
        SphereCollider *p = spheres[a], *q = spheres[b];
        if (!p->enabled() || !q->enabled() || !(p->isTrigger || q->isTrigger)) continue;
        if (!world().LayersCollide(p->gameObject().layer(), q->gameObject().layer())) continue;
        float r = p->radius + q->radius;
        if ((p->transform().position() - q->transform().position()).SqrLength() <= r * r) now.insert({a, b});
      }
    return now;
  };
  std::set<std::pair<int, int>> reported, before;
  g_pairs = &reported;
  for (int step = 0; step < 60; ++step) {
    // Some go to a second cluster far off, out of every box around where they started.
    for (int k = 0; k < 10; ++k) spheres[pick(n)]->transform().SetPosition(place() + Vec3{pick(3) == 0 ? 20.f : 0.f, 0, 0});
    for (int k = 0; k < 3; ++k) spheres[pick(n)]->gameObject().SetLayer(layers[pick(3)]);
    for (int k = 0; k < 3; ++k) spheres[pick(n)]->radius = uniform(0.2f, 0.9f);
    SphereCollider* flipped = spheres[pick(n)];
    flipped->isTrigger = !flipped->isTrigger;
    // Now and then only: a collider coming or going updates the whole world.
    if (step % 6 == 5) {
      SphereCollider* toggled = spheres[pick(n)];
      toggled->SetEnabled(!toggled->enabled());
    }
    reported.clear();
    Steps(1);
    std::set<std::pair<int, int>> now = overlapping(), fresh;
    for (auto& pair : now)
      if (!before.count(pair)) fresh.insert(pair);
    ASSERT_EQ(reported, fresh) << "step " << step;
    before = now;
  }
  g_pairs = nullptr;
}

// Writes "<own object> heard <the object the contact names>".
class BodyContactLog : public Component {
 public:
  void OnTriggerContact(Collider& other) override {
    if (g_log) g_log->push_back(gameObject().name() + " heard " + other.bodyObject().name());
  }
};

TEST_F(TriggerTest, ContactsReachAndNameTheRigidBodysObject) {
  GameObject* zone = Object("zone", {0, 0, 0});
  zone->AddComponent<BodyContactLog>();
  zone->AddComponent<SphereCollider>()->SetTrigger(true);
  // An enemy whose only collider sits on a limb below its body.
  GameObject* enemy = Object("enemy", {5, 0, 0});
  enemy->SetTag("Enemy");
  enemy->AddComponent<Rigidbody>()->SetKinematic(true);
  enemy->AddComponent<BodyContactLog>();
  GameObject* limb = Object("limb", {0, 0, 0});
  limb->transform().SetParent(&enemy->transform(), false);
  limb->AddComponent<BodyContactLog>();
  limb->AddComponent<BoxCollider>();
  Steps(1);
  enemy->transform().SetPosition({0.5f, 0, 0});
  Steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"zone heard enemy", "limb heard zone", "enemy heard zone"}));
  EXPECT_TRUE(limb->GetComponent<BoxCollider>()->bodyObject().CompareTag("Enemy"));
}

}  // namespace
}  // namespace engine::testing
