#include <string>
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
