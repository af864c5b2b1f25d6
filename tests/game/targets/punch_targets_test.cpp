// The punch and what it hits: enemies, bombs, keys, and the ragdoll switch under them.
#include <functional>

#include "engine/physics/fixed_joint.h"
#include "game/targets/bomb.h"
#include "game/targets/enemy.h"
#include "game/targets/key.h"
#include "targets_fixture.h"

namespace targets_test {
namespace {

// Exercises the punch and its targets, then reads the outcome from logged events, sounds, haptics
// and the state of the bodies. The Make functions build an enemy, bomb or key with its references
// already wired, and the engine takes at least one step before a test acts on it. Tests of the
// punch move the tip into a target; tests of a target call Kill, Explode, Pickup or Use directly.
// The event log grows during a test, so an expected count of 1 also proves that nothing happened
// twice.
struct EnemyRig : Rig {
  Enemy* enemy = nullptr;
  engine::Renderer* body = nullptr;
};

class PunchTargets : public TargetsTest {
 public:
  std::shared_ptr<engine::Material> red = Mat({1, 0, 0, 1}), grey = Mat({0.6f, 0.6f, 0.6f, 1});

  // Clips are named punch0, punch1 and so on, and PunchSounds adds up just those two, so a sound
  // from a third clip would go uncounted. With clips = 0 the enemy keeps an empty punchClips.
  EnemyRig MakeEnemy(const std::string& name, Vec3 pos, int clips = 2) {
    EnemyRig r{MakeRig(name, pos)};
    r.body = r.limbs[0]->gameObject().AddComponent<engine::Renderer>();
    r.root->AddComponent<engine::AudioSource>();
    r.enemy = r.root->AddComponent<Enemy>();
    r.enemy->r = r.body;
    r.enemy->normalMat = red;
    r.enemy->greyMat = grey;
    for (int i = 0; i < clips; ++i) r.enemy->punchClips.push_back(Clip("punch" + std::to_string(i)));
    return r;
  }
  Bomb* MakeBomb(const std::string& name, Vec3 pos, bool onChild = false) {
    engine::GameObject* o = Object(name, pos, nullptr, "Default");
    engine::GameObject* holder = o;
    if (onChild) holder = Object(name + "/shell", pos, o);
    holder->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
    auto* b = o->AddComponent<Bomb>();
    b->affectedLayers = engine::LayerMask{1u << engine::Physics::NameToLayer("Enemy")};
    b->bombClip = Clip("explosion");
    return b;
  }
  struct KeyRig {
    Key* key = nullptr;
    Rig rig;
    engine::FixedJoint* joint = nullptr;
  };
  // A key is a rig with one limb that carries the joint. That limb's collider is the one turned
  // into a trigger while the key is carried, and the joint is what ties the limb to the tip's
  // body.
  KeyRig MakeKey(const std::string& name, Vec3 pos, engine::GameObject* parent = nullptr) {
    KeyRig k;
    k.rig = MakeRig(name, pos, 1, "Pickup");
    if (parent) k.rig.root->transform().SetParent(&parent->transform());
    k.joint = k.rig.limbs[0]->gameObject().AddComponent<engine::FixedJoint>();
    k.rig.root->AddComponent<engine::AudioSource>();
    k.key = k.rig.root->AddComponent<Key>();
    k.key->attachRb = k.joint;
    k.key->ragdoll = k.rig.controller;
    k.key->collidersToSetTrigger = {k.rig.colliders[0]};
    k.key->clip = Clip("key");
    return k;
  }
  int Sounds(const std::string& clip) const {
    int n = 0;
    for (auto& ev : Events("sound")) n += ev["clip"] == clip;
    return n;
  }
  // Counts both clip names together, so the tests do not depend on which one a kill plays.
  int PunchSounds() const { return Sounds("punch0") + Sounds("punch1"); }
};

// What the punch does with the collider it touches, by where the components sit.
TEST_F(PunchTargets, PunchClassifiesTheTouchedCollider) {
  struct Case {
    const char* name;
    std::function<void(PunchTargets&, Punch&)> build;  // places things around (0, 1, 0)
    std::function<void(PunchTargets&)> check;
  };
  // The rows capture nothing and take the fixture as an argument, which matters because a static
  // table outlives the fixture object of the test that builds it.
  static std::vector<Case> cases = {
      {"enemy found through the limb's ancestor",
       [](PunchTargets& t, Punch&) { t.MakeEnemy("E", {0, 0.5f, 0}); },
       [](PunchTargets& t) { EXPECT_EQ(t.Events("kill").size(), 1u); }},
      {"bomb on the touched collider's own object explodes",
       [](PunchTargets& t, Punch&) { t.MakeBomb("B", {0, 1, 0}); },
       [](PunchTargets& t) { EXPECT_EQ(t.Events("explosion").size(), 1u); }},
      {"bomb on the parent of the touched collider is not recognised",
       [](PunchTargets& t, Punch&) { t.MakeBomb("B", {0, 1, 0}, true); },
       [](PunchTargets& t) {
         EXPECT_TRUE(t.Events("explosion").empty());
         EXPECT_TRUE(t.e->Find("B"));
       }},
      {"bomb touched on two of its colliders in one step explodes once",
       [](PunchTargets& t, Punch&) {
         Bomb* b = t.MakeBomb("B", {0, 1, 0});
         b->gameObject().AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
       },
       [](PunchTargets& t) { EXPECT_EQ(t.Events("explosion").size(), 1u); }},
      {"collider in both an enemy's and a key's hierarchy kills the enemy only",
       [](PunchTargets& t, Punch&) {
         // The enemy's own limbs are far below the tip, which touches the key's limb instead.
         // Above that limb sit both a Key and an Enemy, and the Enemy wins.
         EnemyRig en = t.MakeEnemy("E", {0, -5, 0});
         t.MakeKey("K", {0, 1, 0}, en.root);
       },
       [](PunchTargets& t) {
         EXPECT_EQ(t.Events("kill").size(), 1u);
         EXPECT_TRUE(t.Events("key_picked").empty());
       }},
      {"key piece is picked up onto the tip",
       [](PunchTargets& t, Punch&) { t.MakeKey("K", {0, 0.5f, 0}); },
       [](PunchTargets& t) { EXPECT_EQ(t.Events("key_picked").size(), 1u); }},
      {"key with no attach target is left alone",
       [](PunchTargets& t, Punch& p) {
         t.MakeKey("K", {0, 0.5f, 0});
         p.attachTarget = nullptr;
       },
       [](PunchTargets& t) { EXPECT_TRUE(t.Events("key_picked").empty()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);

    // A new world per row keeps the event counts apart; a kill or explosion carried over from an
    // earlier row would break the checks for exactly one.
    SetUp();
    Punch* p = MakeTip();
    c.build(*this, *p);
    // The targets get two steps to start up before the tip arrives. No step follows MoveTip here,
    // so the contact has to be handled by the time it returns.
    Steps(2);
    MoveTip({0, 1, 0});
    c.check(*this);
  }
}

TEST_F(PunchTargets, KillMakesTheEnemyAGreyRagdollPushedFromTheBlow) {
  EnemyRig en = MakeEnemy("E", {0, 0, 0});
  // Being listed in nonRagdollColls, this sphere is switched off at death, while the limb
  // colliders stay on.
  auto* onlyAnimated = en.root->AddComponent<engine::SphereCollider>();
  onlyAnimated->SetRadius(1);
  onlyAnimated->SetTrigger(true);
  en.controller->nonRagdollColls = {onlyAnimated};
  engine::GameObject* gun = Object("Gun", {0, 1, 0.5f}, en.root);
  // Bodies in nonRagdollRbs are left out of the switch, so the gun stays kinematic when the limbs
  // turn physical.
  auto* gunRb = gun->AddComponent<engine::Rigidbody>();
  gunRb->SetKinematic(true);
  en.controller->nonRagdollRbs = {gunRb};
  Steps(2);
  EXPECT_EQ(en.body->drawnMaterial(), red.get());
  for (auto* rb : en.limbs) EXPECT_TRUE(rb->isKinematic);

  en.enemy->Kill({-1, 0.5f, 0}, 25, 5);
  Steps(1);
  EXPECT_TRUE(en.enemy->IsDead());
  EXPECT_EQ(en.body->drawnMaterial(), grey.get());
  EXPECT_FALSE(en.anim->enabled());
  EXPECT_FALSE(onlyAnimated->enabled());
  EXPECT_TRUE(en.limbs[0]->gameObject().GetComponent<engine::Collider>()->enabled());
  for (auto* rb : en.limbs) {
    EXPECT_FALSE(rb->isKinematic);
    EXPECT_GT(rb->velocity().x, 0) << "pushed away from the blow on the left";
  }
  EXPECT_TRUE(gunRb->isKinematic);
  EXPECT_EQ(PunchSounds(), 1);
  EXPECT_EQ(engine::Haptics::Get().count("light"), 1);
  ASSERT_EQ(Events("kill").size(), 1u);
  EXPECT_EQ(Events("kill")[0]["enemy"], "E");
  EXPECT_EQ(Events("ragdoll").size(), 1u);

  // Dead is dead: a second kill makes no sound, no haptic, no push.
  Vec3 v = en.limbs[0]->velocity();
  // This blow comes from the opposite side, so a push would bring velocity.x below v.x. No step
  // runs in between, which is why exact equality can be asked for.
  en.enemy->Kill({1, 0.5f, 0}, 25, 5);
  EXPECT_EQ(PunchSounds(), 1);
  EXPECT_EQ(engine::Haptics::Get().count("light"), 1);
  EXPECT_EQ(en.limbs[0]->velocity().x, v.x);
}

TEST_F(PunchTargets, PunchOnADeadEnemyOnlyFlashes) {
  EnemyRig en = MakeEnemy("E", {0, 0.5f, 0});
  Punch* p = MakeTip();
  Steps(2);
  en.enemy->Kill({0, 0, 0}, 1, 1);
  // Cleared after the direct kill, or its kill event and punch sound would be counted against the
  // punch that follows.
  events.clear();
  (void)p;
  MoveTip({0, 1, 0});
  EXPECT_TRUE(Events("kill").empty());
  EXPECT_EQ(PunchSounds(), 0);
}

TEST_F(PunchTargets, EnemyWithoutClipsDiesSilently) {
  EnemyRig en = MakeEnemy("E", {0, 0, 0}, 0);
  Steps(1);
  en.enemy->Kill({0, 0, 0}, 1, 1);
  EXPECT_TRUE(en.enemy->IsDead());
  EXPECT_TRUE(Events("sound").empty());
}

TEST_F(PunchTargets, BombKillsEachEnemyInItsSphereOnceAndLeavesOtherBombs) {
  EnemyRig near = MakeEnemy("Near", {1, -0.5f, 0});  // three limbs inside the sphere
  EnemyRig far = MakeEnemy("Far", {6, 0, 0});
  Bomb* bomb = MakeBomb("B", {0, 0.5f, 0});
  MakeBomb("Other", {1.2f, 0.5f, 0});
  bomb->explosionPrefab = std::make_shared<engine::Template>(
      "fx.json", nlohmann::json{{"name", "Boom"}});
  Steps(2);
  bomb->Explode();
  Steps(1);
  EXPECT_TRUE(near.enemy->IsDead());
  EXPECT_FALSE(far.enemy->IsDead());
  EXPECT_EQ(PunchSounds(), 1);
  ASSERT_EQ(Events("explosion").size(), 1u);
  // Comparing the whole list catches both a second entry for Near, which has three limbs in the
  // blast, and an entry for Far at x = 6.
  EXPECT_EQ(Events("explosion")[0]["victims"], nlohmann::json::array({"Near"}));
  EXPECT_FALSE(e->Find("B"));
  EXPECT_TRUE(e->Find("Other"));
  EXPECT_TRUE(e->Find("Boom"));
  e->RunSeconds(2.1);
  EXPECT_FALSE(e->Find("Boom"));
}

// The states run one way, from lying to carried to used. Use does nothing before a pickup, Pickup
// does nothing while carried or after use, and the collider is a trigger in the carried state
// alone. The tip starts at (5, 5, 0), away from the key, so the direct calls cause the changes.
TEST_F(PunchTargets, KeyIsCarriedThenUsedAndNeverLiesAgain) {
  Punch* p = MakeTip({5, 5, 0});
  KeyRig k = MakeKey("K", {0, 0, 0});
  Steps(2);
  k.key->Use();  // never picked: nothing changes
  EXPECT_FALSE(k.key->IsUsed());
  EXPECT_FALSE(k.rig.colliders[0]->isTrigger);
  EXPECT_EQ(engine::Haptics::Get().count("medium"), 0);

  k.key->Pickup(p->attachTarget.get());
  EXPECT_TRUE(k.key->IsPicked());
  EXPECT_TRUE(k.rig.colliders[0]->isTrigger);
  EXPECT_FALSE(k.rig.limbs[0]->isKinematic);
  EXPECT_EQ(k.joint->connectedBody.get(), p->attachTarget.get());
  EXPECT_LT(engine::Distance(k.joint->gameObject().transform().position(), {5, 5, 0}), 1e-4f);
  EXPECT_EQ(Sounds("key"), 1);
  k.key->Pickup(p->attachTarget.get());  // carried: ignored
  EXPECT_EQ(Sounds("key"), 1);

  k.key->Use();
  EXPECT_FALSE(k.key->IsPicked());
  EXPECT_TRUE(k.key->IsUsed());
  EXPECT_FALSE(k.rig.colliders[0]->isTrigger);
  EXPECT_FALSE(k.rig.limbs[0]->isKinematic) << "the rig stays physical after use";
  k.key->Pickup(p->attachTarget.get());
  EXPECT_FALSE(k.key->IsPicked());
  EXPECT_EQ(Events("key_picked").size(), 1u);
  EXPECT_EQ(Events("key_used").size(), 1u);
}

TEST_F(PunchTargets, KeyDestroyedOnUseWhenAsked) {
  Punch* p = MakeTip({5, 5, 0});
  KeyRig k = MakeKey("K", {0, 0, 0});
  k.key->destroyOnUse = true;
  Steps(1);
  k.key->Pickup(p->attachTarget.get());
  k.key->Use();
  Steps(1);
  EXPECT_FALSE(e->Find("K"));
}

// Rigs sharing a clip start at different points of it.
TEST_F(PunchTargets, RigsStartTheirAnimationAtRandomPoints) {
  Rig a = MakeRig("A", {0, 0, 0}), b = MakeRig("B", {3, 0, 0});
  Steps(1);
  // Both rigs have had the same single step, so a difference in normalizedTime comes from where
  // each one started.
  float ta = a.anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
  float tb = b.anim->GetCurrentAnimatorStateInfo(0).normalizedTime;
  EXPECT_NE(ta, tb);
  for (auto* rb : a.limbs) EXPECT_TRUE(rb->isKinematic);
  EXPECT_TRUE(a.anim->enabled());
}

}  // namespace
}  // namespace targets_test
