/*
 * Checks that physics configured as data takes effect: scene JSON becomes colliders, bodies and
 * joints, fields written in place reach the next step, and a project.json on disk sets gravity,
 * layers and query flags. The scene tests build the objects, move them into the fixture's engine,
 * activate them, and only then look them up and step. The settings tests write project.json first,
 * because the engine is given its folder on construction, and then read the outcome through the
 * static Physics calls.
 */
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "engine/physics/character_controller.h"
#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/fixed_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/runtime/project_settings.h"
#include "engine/runtime/scene_loader.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

TEST_F(PhysicsTest, ScenesDeclareCollidersBodiesAndJoints) {
  // The joint names its other body by "@" and the object's id ("tip"), while the lookups below go
  // by name ("Tip").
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
  // The loop has moved the objects out of the result; from here only its list of roots is used.
  engine.ActivateInWorld(built.roots, 0);

  GameObject* tip = engine.Find("Tip");
  GameObject* key = engine.Find("Key");
  ASSERT_TRUE(tip && key);
  EXPECT_TRUE(tip->GetComponent<SphereCollider>()->isTrigger);
  EXPECT_EQ(key->GetComponent<FixedJoint>()->connectedBody.get(), tip->GetComponent<Rigidbody>());
  // Enough steps for gravity to pull the key far beyond the tolerance if the joint did not hold
  // it.
  Steps(30);
  EXPECT_NEAR(key->transform().position().y, 4, 0.02f) << "the joint holds the key under the still tip";
  RaycastHit hit;
  // The wall is given no position and stands at the origin. The tip and the key are at y 5 and 4,
  // so a ray along y 0 passes below both.
  ASSERT_TRUE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Wall");
  EXPECT_NEAR(hit.distance, 8, 1e-4f);  // capsule along z: cap at z = -2
}

TEST_F(PhysicsTest, ScenesDeclareHingeAndConeTwistJoints) {
  // The two joints cover both ways to get a connected anchor: the hinge leaves it out, the cone
  // twist switches the automatic one off and gives its own.
  nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
    {"id": "upper", "name": "Upper", "components": [{"type": "Rigidbody", "settings": {"isKinematic": true}}],
     "children": [
      {"name": "Lower", "position": [1, 0, 0],
       "components": [{"type": "Rigidbody"},
                      {"type": "HingeJoint", "settings": {"connectedBody": "@upper", "anchor": [-0.5, 0, 0],
                        "axis": [0, 0, 1], "useLimits": true, "minAngle": -10, "maxAngle": 120,
                        "enableCollision": true}}]},
      {"name": "Head", "position": [0, 1, 0],
       "components": [{"type": "Rigidbody"},
                      {"type": "ConeTwistJoint", "settings": {"connectedBody": "@upper", "anchor": [0, -0.5, 0],
                        "axis": [0, 1, 0], "secondaryAxis": [1, 0, 0], "swingLimit1": 30, "swingLimit2": 20,
                        "twistLimit": 15, "autoConfigureConnectedAnchor": false,
                        "connectedAnchor": [0, 0.5, 0]}}]}]}]})");
  SceneLoader::Result built;
  std::string err;
  ASSERT_TRUE(SceneLoader::BuildSceneJson("test", scene, built, err)) << err;
  for (auto& o : built.objects) engine.Adopt(std::move(o));
  engine.ActivateInWorld(built.roots, 0);
  Rigidbody* upper = engine.Find("Upper")->GetComponent<Rigidbody>();
  auto* hinge = engine.Find("Lower")->GetComponent<HingeJoint>();
  auto* cone = engine.Find("Head")->GetComponent<ConeTwistJoint>();
  ASSERT_TRUE(hinge && cone);
  EXPECT_EQ(hinge->connectedBody.get(), upper);
  // Exact comparison is fine here, since these numbers are copied from the scene and not computed.
  EXPECT_EQ(hinge->axis, (Vec3{0, 0, 1}));
  EXPECT_TRUE(hinge->useLimits && hinge->enableCollision);
  EXPECT_EQ(hinge->minAngle, -10);
  EXPECT_EQ(hinge->maxAngle, 120);
  EXPECT_EQ(cone->secondaryAxis, (Vec3{1, 0, 0}));
  EXPECT_EQ(cone->swingLimit1, 30);
  EXPECT_EQ(cone->swingLimit2, 20);
  EXPECT_EQ(cone->twistLimit, 15);
  // The joint frames are read only after a step has run; both joints must report framed() before
  // their anchors mean anything.
  Steps(1);
  ASSERT_TRUE(hinge->framed() && cone->framed());
  // Lower sits at x 1 with its anchor at -0.5, which is x 0.5 in the world; Upper is at the
  // origin, so the same point is 0.5 in its space.
  ExpectNear(hinge->connectedAnchor, {0.5f, 0, 0}, 1e-5f, "worked out on the upper body");
  ExpectNear(cone->connectedFramePosition(), {0, 0.5f, 0}, 1e-6f, "placed by the scene");
}

// Does not build on PhysicsTest: each test makes its own Engine, after its project.json is in
// place.
class SettingsTest : public ::testing::Test {
 protected:
  // One folder per test and process: ctest may run the tests side by side.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("gp_physics_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                               "_" + std::to_string(::getpid()));
  // The folder has to exist first, as ofstream creates none. The stream is a temporary, so the
  // file is closed and complete when the statement ends.
  void Write(const std::string& text) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "project.json") << text;
  }
  // Also runs after a failed test, and a folder that was never made is not an error for
  // remove_all.
  void TearDown() override { std::filesystem::remove_all(dir); }
};

// Every setting a shape is made from may be written directly, without a setter: the next step
// takes it in, for every kind of collider.
TEST_F(PhysicsTest, SettingsWrittenDirectlyReachTheNextStep) {
  struct Case {
    const char* name;
    std::function<Collider*()> make;  // at the origin
    // Writes the plain field; calling a setter here would defeat the test.
    std::function<void(Collider&)> write;
    Vec3 from;         // a ray from here towards the origin
    // Example: a box 1 high has its top at 0.5, so a ray from y 10 hits at 9.5; with size.y 3 the
    // top is at 1.5 and the ray hits at 8.5.
    float before, after;  // the distance it hits at
  };
  // Stands along y, 4 high: its top is at 2, hit at 8 from y 10. Turned to direction 0 it lies
  // along x and only its radius of 0.5 points up, hence 9.5.
  auto capsule = [this]() -> Collider* { return Capsule("capsule", {}, 0.5f, 4, 1); };
  // Left at its defaults, so the "before" distances of its cases also pin those: 9.5 from the side
  // is a radius of 0.5, 9 from above a height of 2.
  auto controller = [this]() -> Collider* { return Object("controller", {})->AddComponent<CharacterController>(); };
  const Case cases[] = {
      {"box size", [this]() -> Collider* { return Box("box", {}, {1, 1, 1}); },
       [](Collider& c) { static_cast<BoxCollider&>(c).size.y = 3; }, {0, 10, 0}, 9.5f, 8.5f},
      {"box centre", [this]() -> Collider* { return Box("box", {}, {1, 1, 1}); },
       [](Collider& c) { c.center = {0, 0, 2}; }, {0, 0, 10}, 9.5f, 7.5f},
      {"sphere radius", [this]() -> Collider* { return Sphere("sphere", {}, 1); },
       [](Collider& c) { static_cast<SphereCollider&>(c).radius = 2; }, {10, 0, 0}, 9.f, 8.f},
      {"capsule radius", capsule, [](Collider& c) { static_cast<CapsuleCollider&>(c).radius = 1; }, {10, 0, 0}, 9.5f, 9.f},
      {"capsule height", capsule, [](Collider& c) { static_cast<CapsuleCollider&>(c).height = 6; }, {0, 10, 0}, 8.f, 7.f},
      {"capsule direction", capsule, [](Collider& c) { static_cast<CapsuleCollider&>(c).direction = 0; }, {0, 10, 0},
       8.f, 9.5f},
      {"controller radius", controller, [](Collider& c) { static_cast<CharacterController&>(c).radius = 1; },
       {10, 0, 0}, 9.5f, 9.f},
      {"controller height", controller, [](Collider& c) { static_cast<CharacterController&>(c).height = 4; },
       {0, 10, 0}, 9.f, 8.f},
  };
  float z = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case on its own plane, the earlier ones staying in the world.
    z += 100;
    Collider* collider = c.make();
    collider->transform().SetPosition({0, 0, z});
    // A miss, or a hit on some other collider, gives -1, which no case expects. The direction is
    // 10 long, yet distances come out in world units. The reach of 20 stays well short of the
    // neighbouring case 100 away.
    auto distance = [&] {
      RaycastHit hit;
      Vec3 from = c.from + Vec3{0, 0, z};
      return Physics::Raycast(from, Vec3{} - c.from, hit, 20) && hit.collider == collider ? hit.distance : -1.f;
    };
    // Puts the shape into the world with its old settings, so that the write below changes a shape
    // already in use.
    Steps(1);
    EXPECT_NEAR(distance(), c.before, 1e-4f);
    c.write(*collider);
    Steps(1);
    EXPECT_NEAR(distance(), c.after, 1e-4f);
  }
}

TEST_F(SettingsTest, PhysicsSectionOfTheProjectSettings) {
  // Of the three entries one is good; "Nowhere" is not among the layers and 3 is not a pair, which
  // makes the two errors counted below.
  Write(R"({"layers": {"0": "Default", "8": "Player", "11": "Enemy"},
            "physics": {"queriesHitTriggers": false, "gravity": [0, -5, 0],
                        "ignoreLayerCollisions": [["Player", "Enemy"], ["Nowhere", "Enemy"], 3]}})");
  EngineConfig config;
  config.assetsRoot = dir;
  Engine e(config);
  std::vector<std::string> errors;
  // Added once the engine is built, and no frame is run: both errors must still have reached it by
  // the time they are counted.
  e.trace().AddListener([&](const nlohmann::json& j) {
    if (j.value("type", "") == "log" && j.value("level", "") == "error") errors.push_back(j.value("message", ""));
  });
  EXPECT_FALSE(Physics::queriesHitTriggers());
  EXPECT_EQ(Physics::gravity(), (Vec3{0, -5, 0}));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 11));
  // Ignoring Player with Enemy must not spill over to Player with another layer.
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 0));
  EXPECT_EQ(errors.size(), 2u) << "each bad pair is named; the good one still applies";
  EXPECT_EQ(Physics::NameToLayer("Enemy"), 11);
  // A name missing from the layer table answers -1.
  EXPECT_EQ(Physics::NameToLayer("Bounce"), -1);
}

TEST_F(SettingsTest, DefaultsWithoutAPhysicsSection) {
  Write(R"({"layers": {"0": "Default"}})");
  EngineConfig config;
  config.assetsRoot = dir;
  Engine e(config);
  EXPECT_TRUE(Physics::queriesHitTriggers());
  EXPECT_NEAR(Physics::gravity().y, -9.81f, 1e-6f);
  // Layers without a name can be asked about as well, and collide by default.
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));
}

}  // namespace
}  // namespace engine::testing
