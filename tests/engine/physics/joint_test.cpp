#include <cmath>
#include <vector>

#include "engine/physics/fixed_joint.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

TEST_F(PhysicsTest, FixedJointCarriesABodyWithAMovingKinematicOne) {
  GameObject* tip = Object("tip", {0, 5, 0});
  auto* tipBody = tip->AddComponent<Rigidbody>();
  tipBody->isKinematic = true;
  GameObject* key = Object("key", {3, 0, 0});
  auto* keyBody = key->AddComponent<Rigidbody>();
  key->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
  auto* joint = key->AddComponent<FixedJoint>();
  Steps(25);
  EXPECT_NEAR(key->transform().position().y, 0, 0.01f) << "no connected body: held where it is";

  // Picked up: moved to the tip, then joined to it.
  key->transform().SetPosition({0, 4, 0});
  joint->SetConnectedBody(tipBody);
  for (int i = 1; i <= 50; ++i) {
    tip->transform().SetPosition({i * 0.05f, 5, 0});
    Steps(1);
  }
  ExpectNear(key->transform().position(), tip->transform().position() + Vec3{0, -1, 0}, 0.05f, "hangs below the tip");
  EXPECT_NEAR(keyBody->velocity().x, 0.05f / engine.time().fixedDeltaTime, 0.3f) << "moves with the tip";
}

TEST_F(PhysicsTest, JointWithoutABodyReportsAnError) {
  std::vector<std::string> errors;
  engine.trace().AddListener([&](const nlohmann::json& j) {
    if (j.value("type", "") == "log" && j.value("level", "") == "error") errors.push_back(j.value("message", ""));
  });
  Object("loose", {0, 0, 0})->AddComponent<FixedJoint>();
  Steps(2);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("needs a Rigidbody"), std::string::npos);
}

}  // namespace
}  // namespace engine::testing

#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/hinge_joint.h"

namespace engine::testing {
namespace {

// An arm held straight at the elbow by a hinge whose limits allow no bend, and a chain of
// ten more limbs below it on cone-twist joints: eleven bodies, built in their rest pose.
class RigTest : public PhysicsTest {
 protected:
  std::vector<Rigidbody*> bodies;
  HingeJoint* elbow = nullptr;
  GameObject* upper = nullptr;
  GameObject* lower = nullptr;

  void SetUp() override {
    world().SetGravity({0, 0, 0});
    upper = Limb("upper", {0, 0, 0});
    lower = Limb("lower", {1, 0, 0});
    elbow = lower->AddComponent<HingeJoint>();
    elbow->axis = {0, 0, 1};
    elbow->anchor = {-0.5f, 0, 0};
    elbow->useLimits = true;
    elbow->minAngle = elbow->maxAngle = 0;
    elbow->SetConnectedBody(bodies[0]);
    for (int i = 0; i < 9; ++i) {
      GameObject* o = Limb("chain", {2.f + i, 0, 0});
      auto* j = o->AddComponent<ConeTwistJoint>();
      j->anchor = {-0.5f, 0, 0};
      j->SetConnectedBody(bodies[bodies.size() - 2]);
    }
    Steps(1);
  }

  GameObject* Limb(const char* name, Vec3 pos) {
    GameObject* o = Object(name, pos);
    o->AddComponent<BoxCollider>()->SetSize({0.9f, 0.3f, 0.3f});
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetKinematic(true);
    bodies.push_back(rb);
    return o;
  }

  void Ragdoll(bool on) {
    for (Rigidbody* rb : bodies) rb->SetKinematic(!on);
  }

  // The lower arm's bend against the upper one, in degrees about z.
  float Bend() const {
    Quat rel = upper->transform().rotation().Inverse() * lower->transform().rotation();
    return 2.f * std::atan2(rel.z, rel.w) * 57.29578f;
  }
};

TEST_F(RigTest, RagdollTogglesKeepTheFramesTheJointsWereBuiltWith) {
  ASSERT_EQ(bodies.size(), 11u);
  const Vec3 framePos = elbow->connectedFramePosition();
  const Quat frameRot = elbow->connectedFrameRotation();
  ExpectNear(framePos, {0.5f, 0, 0}, 1e-4f, "the elbow on the upper arm, in its space");
  const PhysicsStats before = world().stats();

  // Animated into a bent pose, then let go: the hinge pulls the arm straight again rather
  // than keeping the bend as its new rest.
  lower->transform().SetPositionAndRotation({0.5f + 0.5f * 0.5f, 0.5f * 0.866f, 0}, Quat::AngleAxis(60, {0, 0, 1}));
  Steps(1);
  ASSERT_NEAR(Bend(), 60, 0.5f);
  Ragdoll(true);
  Steps(60);
  EXPECT_NEAR(Bend(), 0, 2);

  Ragdoll(false);
  Steps(2);
  Ragdoll(true);
  Steps(2);
  EXPECT_NEAR(Bend(), 0, 2);

  const PhysicsStats& after = world().stats();
  EXPECT_EQ(after.jointsMade, before.jointsMade) << "no joint is made again by a toggle";
  EXPECT_EQ(after.rebuildPasses - before.rebuildPasses, 3) << "one pass per toggle of the whole rig";
  EXPECT_EQ(after.bodiesRebuilt - before.bodiesRebuilt, 33);
  ExpectNear(elbow->connectedFramePosition(), framePos, 1e-6f);
  EXPECT_EQ(elbow->connectedFrameRotation(), frameRot);
}

TEST_F(RigTest, APushRightAfterTheToggleActsOnTheDynamicBody) {
  long passes = world().stats().rebuildPasses;
  Ragdoll(true);
  // Before any update: the pending changes are applied first, so the push is not lost.
  for (Rigidbody* rb : bodies) rb->AddForce({0, 0, 5}, ForceMode::VelocityChange);
  EXPECT_NEAR(bodies.back()->velocity().z, 5, 1e-3f);
  EXPECT_EQ(world().stats().rebuildPasses, passes + 1);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// Two boxes overlapping by half, joined by a ball joint: they collide only when asked to.
TEST_F(PhysicsTest, JoinedBodiesCollideOnlyWithEnableCollision) {
  for (bool collide : {false, true}) {
    Engine e;
    e.Service<PhysicsWorld>().SetGravity({0, 0, 0});
    GameObject* a = e.CreateObject("a");
    a->AddComponent<BoxCollider>();
    a->AddComponent<Rigidbody>()->SetKinematic(true);
    GameObject* b = e.CreateObject("b");
    b->transform().SetPosition({0.5f, 0, 0});
    b->AddComponent<BoxCollider>();
    b->AddComponent<Rigidbody>();
    auto* j = b->AddComponent<ConeTwistJoint>();
    j->enableCollision = collide;
    j->SetConnectedBody(a->GetComponent<Rigidbody>());
    e.RunFrames(20, e.time().fixedDeltaTime);
    // Held at the joint either way; contacts, when on, push the free box around it.
    float moved = Distance(b->transform().position(), {0.5f, 0, 0});
    if (collide)
      EXPECT_GT(moved + Distance(b->transform().rotation() * Vec3{1, 0, 0}, {1, 0, 0}), 0.05f);
    else
      EXPECT_LT(moved, 1e-3f);
  }
}

}  // namespace
}  // namespace engine::testing
