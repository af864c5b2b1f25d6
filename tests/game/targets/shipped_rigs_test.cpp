// The shipped character templates as a level meets them: the humanoid rig's bones and joints,
// an enemy that idles until punched and then falls in one piece, a chaser whose legs run, a
// rope fence that knocks over the runner that crosses it.
#include "engine/physics/box_collider.h"
#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/runtime/scene_loader.h"
#include "game/targets/animated_ragdoll.h"
#include "game/targets/chase_player_in_view.h"
#include "game/targets/enemy.h"
#include "targets_fixture.h"

namespace targets_test {
namespace {

// Builds the shipped templates through the scene loader and lets physics and animation run on
// them, so these tests depend on the prefab data as much as on the code. Place puts a template
// over a floor under a known name and returns it after one step; Bone then reaches its parts by
// path, which ties the tests to the names in the prefabs. Structure is checked straight after
// placing, while falling, swinging and tripping are judged after further steps.
class ShippedRigs : public TargetsTest {
 public:
  // Every call adds a floor piece along with the template, so a test that places three things has
  // three floors in the same spot. The name should be unique in the world, as the result is looked
  // up by it. EXPECT is used because gtest's ASSERT macros need a function returning void, so
  // callers check the result for null.
  engine::GameObject* Place(const char* prefab, const char* name, Vec3 at) {
    nlohmann::json scene = {{"objects",
                             {{{"template", "prefabs/grapple_wall.json"}, {"position", {0, -0.5, 0}}, {"scale", {20, 1, 2}}},
                              {{"template", prefab}, {"name", name}, {"position", {at.x, at.y, at.z}}}}}};
    engine::SceneLoader::Result r;
    std::string err;
    EXPECT_TRUE(engine::SceneLoader::BuildSceneJson("rigs.json", scene, r, err)) << err;
    for (auto& o : r.objects) e->Adopt(std::move(o));
    e->ActivateInWorld(r.roots, 1);
    Steps(1);
    return e->Find(name);
  }
  static engine::GameObject* Bone(engine::GameObject* root, const std::string& path) {
    engine::Transform* t = root->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  }
};

TEST_F(ShippedRigs, HumanoidHasJointedLimbsWithHumanLimits) {
  engine::GameObject* body = Place("prefabs/humanoid.json", "Body", {0, 0, 0});
  ASSERT_TRUE(body);
  auto bodies = body->GetComponentsInChildren<engine::Rigidbody>();
  EXPECT_GE(bodies.size(), 10u);
  struct Case {
    const char* bone;
    bool hinge;
  };
  const Case cases[] = {{"Pelvis/Spine", false},          {"Pelvis/Spine/Head", false},
                        {"Pelvis/Spine/UpperArm.L", false}, {"Pelvis/Spine/UpperArm.L/LowerArm.L", true},
                        {"Pelvis/UpperLeg.R", false},      {"Pelvis/UpperLeg.R/LowerLeg.R", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bone);
    engine::GameObject* b = Bone(body, c.bone);
    ASSERT_TRUE(b);
    auto* parentBody = b->parentObject()->GetComponent<engine::Rigidbody>();
    if (c.hinge) {
      auto* j = b->GetComponent<engine::HingeJoint>();
      ASSERT_TRUE(j);
      EXPECT_TRUE(j->useLimits);
      // The limit is on the whole range, not on either angle: -10 to 130 spans 140 and passes, -20
      // to 140 spans 160 and fails.
      EXPECT_LE(j->maxAngle - j->minAngle, 150);
      EXPECT_EQ(j->connectedBody.get(), parentBody);
    } else {
      auto* j = b->GetComponent<engine::ConeTwistJoint>();
      ASSERT_TRUE(j);
      EXPECT_LE(j->swingLimit1, 90);
      EXPECT_LE(j->twistLimit, 60);
      EXPECT_EQ(j->connectedBody.get(), parentBody);
    }
  }
  for (auto* rb : bodies) EXPECT_TRUE(rb->isKinematic) << "the rig starts animated";
}

TEST_F(ShippedRigs, EnemyIdlesThenFallsGreyInOnePiece) {
  engine::GameObject* enemyObj = Place("prefabs/enemy.json", "Enemy", {0, 0, 0});
  ASSERT_TRUE(enemyObj);
  engine::GameObject* arm = Bone(enemyObj, "Rig/Body/Pelvis/Spine/UpperArm.L");
  ASSERT_TRUE(arm);
  engine::Quat before = arm->transform().localRotation();
  Steps(30);
  EXPECT_NE(arm->transform().localRotation(), before) << "the idle clip poses the kinematic limbs";

  Enemy* enemy = enemyObj->GetComponent<Enemy>();
  enemy->Kill({-0.5f, 1, 0}, 4, 5);  // a light blow, so it lands on this short floor
  // Read with no step after Kill, so the recolour has to be done on every renderer under the enemy
  // by the time Kill returns.
  for (auto* r : enemyObj->GetComponentsInChildren<engine::Renderer>())
    EXPECT_EQ(r->drawnMaterial(), enemy->greyMat.get()) << r->gameObject().name();

  // Each joint keeps its two bones together while the body drops to the floor.
  struct Pair {
    engine::GameObject *child, *parent;
    float rest;
  };
  std::vector<Pair> pairs;
  for (auto* j : enemyObj->GetComponentsInChildren<engine::Joint>()) {
    engine::GameObject* c = &j->gameObject();
    engine::GameObject* p = &j->connectedBody->gameObject();
    // Taken after the kill but before any further step, so rest is the distance in the pose the
    // enemy died in; 150 steps later it may differ by at most 0.08.
    pairs.push_back({c, p, engine::Distance(c->transform().position(), p->transform().position())});
  }
  // Without this a prefab that lost its joints would pass, as the loop below would have nothing to
  // compare.
  ASSERT_GE(pairs.size(), 10u);
  Steps(150);
  engine::GameObject* pelvis = Bone(enemyObj, "Rig/Body/Pelvis");
  EXPECT_LT(pelvis->transform().position().y, 0.5f) << "lying on the floor";
  EXPECT_GT(pelvis->transform().position().y, -0.1f) << "and not through it";
  for (const Pair& p : pairs)
    EXPECT_NEAR(engine::Distance(p.child->transform().position(), p.parent->transform().position()), p.rest, 0.08f)
        << p.child->name();
  // With these the body has had 270 steps since the kill to come to rest before sleep is expected.
  Steps(120);
  for (auto* rb : enemyObj->GetComponentsInChildren<engine::Rigidbody>())
    EXPECT_TRUE(rb->IsSleeping()) << rb->gameObject().name() << ": a body lying still sleeps";
}

TEST_F(ShippedRigs, BystanderIsKnockedOverAsAWhole) {
  engine::GameObject* b = Place("prefabs/bystander.json", "Bystander", {0, 0, 0});
  ASSERT_TRUE(b);
  auto* ragdoll = b->GetComponent<AnimatedRagdoll>();
  ASSERT_TRUE(ragdoll && ragdoll->animator);
  EXPECT_GE(ragdoll->ragdollRbs.size(), 10u);
  // Called directly, so this covers the rig's wiring and its fall without a trap or a contact.
  ragdoll->ToggleRagdoll(true);
  Steps(100);
  EXPECT_FALSE(ragdoll->animator->enabled());
  EXPECT_LT(Bone(b, "Rig/Body/Pelvis")->transform().position().y, 0.5f);
}

TEST_F(ShippedRigs, ChaserLegsRunOnceItIsRunning) {
  engine::GameObject* chaser = Place("prefabs/chaser.json", "Chaser", {0, 0, 0});
  ASSERT_TRUE(chaser);
  auto* anim = Bone(chaser, "Rig")->GetComponent<engine::Animator>();
  engine::GameObject* leg = Bone(chaser, "Rig/Body/Pelvis/UpperLeg.L");
  Steps(5);
  float idleSwing = std::abs(leg->transform().localRotation().EulerAngles().x);
  anim->SetBool("running", true);
  float widest = 0;
  for (int i = 0; i < 30; ++i) {
    Steps(1);
    float x = leg->transform().localRotation().EulerAngles().x;
    // Angles above 180 are wrapped to negative ones first: 340 becomes -20, a swing of 20 and not
    // of 340. The largest over 30 steps is kept because a swinging leg also passes through small
    // angles.
    widest = std::max(widest, std::abs(x > 180 ? x - 360 : x));
  }
  EXPECT_LT(idleSwing, 1);
  EXPECT_GT(widest, 20) << "the run clip swings the legs";
}

TEST_F(ShippedRigs, TripFenceKnocksOverTheFirstCharacterThroughItOnly) {
  engine::GameObject* fence = Place("prefabs/trip_fence.json", "Fence", {0, 0, 0});
  engine::GameObject* walker = Place("prefabs/chaser.json", "Walker", {-3, 0, 0});
  engine::GameObject* runner = Place("prefabs/trippable_chaser.json", "Runner", {3, 0, 0});
  ASSERT_TRUE(fence && walker && runner);
  auto* ragdoll = runner->GetComponent<AnimatedRagdoll>();
  // The ragdoll sits on the runner's root while the character that moves is its Chaser child, so
  // the test puts the child into the fence and reads the state from the root.
  engine::GameObject* chaser = Bone(runner, "Chaser");
  ASSERT_TRUE(ragdoll && chaser);
  Steps(2);
  walker->transform().SetPosition({0, 0, 0});  // no knock-over rig above its limbs
  Steps(2);
  ASSERT_TRUE(Bone(fence, "Ropes")) << "a character that cannot fall leaves the ropes";
  // The walker leaves before the runner comes, so what happens next is down to the runner alone.
  walker->transform().SetPosition({-3, 0, 0});
  Steps(2);
  chaser->transform().SetPosition({0, 0, 0});  // runs into the fence
  Steps(2);
  EXPECT_TRUE(ragdoll->RagdollState());
  EXPECT_FALSE(Bone(fence, "Ropes")) << "the ropes go once they have tripped someone";
  EXPECT_TRUE(Bone(fence, "PostNear"));
  EXPECT_FALSE(chaser->GetComponent<ChasePlayerInView>()) << "a knocked-over runner stops chasing";
  // Compared by colour value here, so a separate copy of the grey material passes as well.
  engine::Color grey = chaser->GetComponent<Enemy>()->greyMat->color();
  for (auto* r : runner->GetComponentsInChildren<engine::Renderer>())
    EXPECT_EQ(r->drawnMaterial()->color(), grey) << r->gameObject().name();
}

}  // namespace
}  // namespace targets_test
