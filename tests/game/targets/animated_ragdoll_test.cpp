// Characters knocked over by triggers, and an object that keeps abreast of a pelvis.
#include "game/objects/bullet_trigger_enter.h"
#include "game/targets/animated_ragdoll.h"
#include "game/targets/pelvis_world_follow.h"
#include "game/targets/trigger_enable_ragdoll.h"
#include "engine/runtime/scene_event.h"
#include "engine/runtime/scene_loader.h"
#include "targets_fixture.h"

namespace targets_test {
namespace {

// Checks how traps knock characters over and how an object follows a pelvis, with the engine
// stepped between cause and check. A character here is a rig whose own controller is off, so
// AnimatedRagdoll switches its limbs between kinematic and physical. Most trap tests hand a
// collider straight to OnTriggerEntered, which leaves contact detection out; the scene test goes
// the long way, through a real overlap and a bound event. A start setting such as ragdollStart is
// given before the first Steps call and its effect read after it.
class Ragdolls : public TargetsTest {
 public:
  struct Character {
    Rig rig;
    AnimatedRagdoll* ragdoll = nullptr;
    engine::Renderer* skin = nullptr;
  };
  // The renderer goes on limb 1 while the recolour test reports limb 0's collider, so a new
  // material has to spread beyond the touched object.
  Character MakeCharacter(Vec3 pos, bool start = false) {
    Character c;
    c.rig = MakeRig("Walker", pos, 3, "Ragdoll");
    c.rig.controller->SetEnabled(false);  // this character is driven by AnimatedRagdoll
    c.skin = c.rig.limbs[1]->gameObject().AddComponent<engine::Renderer>();
    c.ragdoll = c.rig.root->AddComponent<AnimatedRagdoll>();
    c.ragdoll->animator = c.rig.anim;
    c.ragdoll->ragdollStart = start;
    return c;
  }
  TriggerEnableRagdoll* MakeTrigger(Vec3 pos) {
    return Object("Trap", pos)->AddComponent<TriggerEnableRagdoll>();
  }
};

TEST_F(Ragdolls, StartStateAndExcludedBodies) {
  Character a = MakeCharacter({0, 0, 0}, true);
  Character b = MakeCharacter({5, 0, 0});
  a.ragdoll->excludedRigidbodies = {a.rig.limbs[2]};
  Steps(1);
  EXPECT_TRUE(a.ragdoll->RagdollState());
  EXPECT_FALSE(a.rig.anim->enabled());
  EXPECT_FALSE(a.rig.limbs[0]->isKinematic);
  EXPECT_TRUE(a.rig.limbs[2]->isKinematic) << "excluded bodies keep their setting";
  // Going off and on again shows that the exclusion holds for later switches too, not just for the
  // start state.
  a.ragdoll->ToggleRagdoll(false);
  a.ragdoll->ToggleRagdoll(true);
  EXPECT_TRUE(a.rig.limbs[2]->isKinematic);
  EXPECT_FALSE(b.ragdoll->RagdollState());
  EXPECT_TRUE(b.rig.anim->enabled());
  for (auto* rb : b.rig.limbs) EXPECT_TRUE(rb->isKinematic);
}

TEST_F(Ragdolls, TriggerFindsTheCharacterAsItsSearchAllows) {
  struct Case {
    const char* name;
    bool searchParent, searchChildren;
    // A value of -2 means a collider on a new object placed above the character; 0 and up index
    // the rig's colliders.
    int reported;  // -1: the root's own collider, else a limb's
    bool knocked;
  };
  const Case cases[] = {
      {"collider on the character's own object", false, false, -1, true},
      {"child limb without searchParent", false, false, 0, false},
      {"child limb with searchParent", true, false, 0, true},
      {"children searched from an object above", false, true, -2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework runs this once per test, so the loop calls it to begin each row in a new
    // world. Row two leaves its trap standing, and were it still there in row three, Find would
    // return it where the row expects none.
    SetUp();
    Character ch = MakeCharacter({0, 0, 0});
    engine::Collider* reported = nullptr;
    if (c.reported == -1) reported = ch.rig.root->AddComponent<engine::SphereCollider>();
    else if (c.reported == -2) {
      engine::GameObject* above = Object("Group", {0, 0, 0});
      ch.rig.root->transform().SetParent(&above->transform());
      reported = above->AddComponent<engine::SphereCollider>();
    } else reported = ch.rig.colliders[static_cast<size_t>(c.reported)];
    TriggerEnableRagdoll* t = MakeTrigger({-2, 0, 0});
    t->searchParent = c.searchParent;
    t->searchChildren = c.searchChildren;
    t->destroy = true;
    Steps(1);
    t->OnTriggerEntered(reported);
    Steps(1);
    EXPECT_EQ(ch.ragdoll->RagdollState(), c.knocked);
    EXPECT_EQ(e->Find("Trap") == nullptr, c.knocked) << "destroyed only after knocking someone over";
  }
}

TEST_F(Ragdolls, KnockedCharacterIsRecolouredAndPushedAway) {
  Character ch = MakeCharacter({0, 0, 0});
  TriggerEnableRagdoll* t = MakeTrigger({-2, 1, 0});
  t->searchParent = true;
  Steps(1);
  auto before = ch.skin->drawnMaterial();
  t->OnTriggerEntered(ch.rig.colliders[0]);  // no material set: the character keeps its own
  EXPECT_EQ(ch.skin->drawnMaterial(), before);

  auto grey = Mat({0.5f, 0.5f, 0.5f, 1});
  t->ragdollMaterialOnHit = grey;
  // Force is off for the first hit, so the speed measured below comes from the second one. The
  // trap is at x = -2 and the character at x = 0, which makes +x the way out.
  t->addForce = true;
  t->OnTriggerEntered(ch.rig.colliders[0]);  // already a ragdoll: recoloured and pushed again
  EXPECT_EQ(ch.skin->drawnMaterial(), grey.get());
  Steps(1);
  for (auto* rb : ch.rig.limbs) EXPECT_GT(rb->velocity().x, 0.5f) << "pushed away from the trap on the left";
}

// Bound in a scene to a trigger's contact event, the trap is called with the entering collider.
TEST_F(Ragdolls, SceneBindingCallsTheTriggerWithTheEnteringCollider) {
  nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
    {"id": "trap", "name": "Trap", "position": [0, 1, 0], "components": [
      {"type": "SphereCollider", "settings": {"radius": 0.5, "isTrigger": true}},
      {"type": "BulletTriggerEnter", "settings": {"OnTriggerEntered": [{"target": "@trap", "op": "OnTriggerEntered", "component": "TriggerEnableRagdoll"}]}},
      {"type": "TriggerEnableRagdoll", "settings": {"searchParent": true, "destroy": true}}]}]})");
  engine::SceneLoader::Result r;
  std::string err;
  ASSERT_TRUE(engine::SceneLoader::BuildSceneJson("trap.json", scene, r, err)) << err;
  for (auto& o : r.objects) e->Adopt(std::move(o));
  e->ActivateInWorld(r.roots, 1);
  // At x = 3 the character starts well outside the trap's sphere of radius 0.5 around x = 0, so
  // the first check shows that nothing fires without contact.
  Character ch = MakeCharacter({3, 0, 0});
  Steps(2);
  EXPECT_FALSE(ch.ragdoll->RagdollState());
  ch.rig.root->transform().SetPosition({0, 0, 0});  // walks into the trap
  Steps(2);
  EXPECT_TRUE(ch.ragdoll->RagdollState());
  EXPECT_FALSE(e->Find("Trap"));
}

TEST_F(Ragdolls, PelvisFollowKeepsAnOffsetAlongXOnly) {
  engine::GameObject* pelvis = Object("Pelvis", {3, 7, 2});
  engine::GameObject* follower = Object("Camera", {0, 1, -10});
  auto* f = follower->AddComponent<PelvisWorldFollow>();
  f->pelvis = pelvis;
  f->offset = {1, 0, 0};
  Steps(1);
  // x is 3 + 1 = 4 and later -2 + 1 = -1. y and z stay at the follower's own 1 and -10, although
  // the pelvis has 7 and 2 there, and then 0 and 5.
  EXPECT_EQ(follower->transform().position(), (Vec3{4, 1, -10}));
  pelvis->transform().SetPosition({-2, 0, 5});
  Steps(3);
  EXPECT_EQ(follower->transform().position(), (Vec3{-1, 1, -10}));
}

}  // namespace
}  // namespace targets_test
