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
