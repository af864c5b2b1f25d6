#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/physics/fixed_joint.h"
#include "engine/runtime/project_settings.h"
#include "engine/runtime/scene_loader.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

TEST_F(PhysicsTest, ScenesDeclareCollidersBodiesAndJoints) {
  nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
    {"id": "tip", "name": "Tip", "layer": "Grapple", "position": [0, 5, 0],
     "components": [{"type": "Rigidbody", "settings": {"isKinematic": true, "mass": 2}},
                    {"type": "SphereCollider", "settings": {"isTrigger": true, "radius": 0.25}}]},
    {"id": "key", "name": "Key", "position": [0, 4, 0],
     "components": [{"type": "Rigidbody", "settings": {"useGravity": true}},
                    {"type": "BoxCollider", "settings": {"size": [0.5, 0.5, 0.5], "center": [0, 0.1, 0]}},
                    {"type": "FixedJoint", "settings": {"connectedBody": "@tip"}}]},
    {"name": "Wall", "components": [{"type": "CapsuleCollider",
                                     "settings": {"radius": 1, "height": 4, "direction": 2}}]}]})");
  SceneLoader::Result built;
  std::string err;
  ASSERT_TRUE(SceneLoader::BuildSceneJson("test", scene, built, err)) << err;
  // Placed in the world the way a scene load places them.
  for (auto& o : built.objects) engine.Adopt(std::move(o));
  engine.ActivateInWorld(built.roots, 0);

  GameObject* tip = engine.Find("Tip");
  GameObject* key = engine.Find("Key");
  ASSERT_TRUE(tip && key);
  EXPECT_TRUE(tip->GetComponent<SphereCollider>()->isTrigger);
  EXPECT_EQ(key->GetComponent<FixedJoint>()->connectedBody.get(), tip->GetComponent<Rigidbody>());
  Steps(30);
  EXPECT_NEAR(key->transform().position().y, 4, 0.02f) << "the joint holds the key under the still tip";
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
  EXPECT_NEAR(hit.distance, 8, 1e-4f);  // capsule along z: cap at z = -2
}

class SettingsTest : public ::testing::Test {
 protected:
  // One folder per test and process: ctest may run the tests side by side.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("gp_physics_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                               "_" + std::to_string(::getpid()));
  void Write(const std::string& text) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "project.json") << text;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(SettingsTest, PhysicsSectionOfTheProjectSettings) {
  Write(R"({"layers": {"0": "Default", "8": "Player", "11": "Enemy"},
            "physics": {"queriesHitTriggers": false, "gravity": [0, -5, 0],
                        "ignoreLayerCollisions": [["Player", "Enemy"], ["Nowhere", "Enemy"], 3]}})");
  EngineConfig config;
  config.assetsRoot = dir;
  Engine e(config);
  std::vector<std::string> errors;
  e.trace().AddListener([&](const nlohmann::json& j) {
    if (j.value("type", "") == "log" && j.value("level", "") == "error") errors.push_back(j.value("message", ""));
  });
  EXPECT_FALSE(Physics::queriesHitTriggers());
  EXPECT_EQ(Physics::gravity(), (Vec3{0, -5, 0}));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 11));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 0));
  EXPECT_EQ(errors.size(), 2u) << "each bad pair is named; the good one still applies";
  EXPECT_EQ(Physics::NameToLayer("Enemy"), 11);
  EXPECT_EQ(Physics::NameToLayer("Bounce"), -1);
}

TEST_F(SettingsTest, DefaultsWithoutAPhysicsSection) {
  Write(R"({"layers": {"0": "Default"}})");
  EngineConfig config;
  config.assetsRoot = dir;
  Engine e(config);
  EXPECT_TRUE(Physics::queriesHitTriggers());
  EXPECT_NEAR(Physics::gravity().y, -9.81f, 1e-6f);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));
}

}  // namespace
}  // namespace engine::testing
