// The animator's state graph: parameters and triggers switch states, clips pose the bones.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/media/animator.h"
#include "engine/media/animator_controller.h"
#include "media_fixture.h"

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::Quat;
using engine::Vec3;
using nlohmann::json;

const json kGraph = json::parse(R"({
  "clips": {
    "idle": {"length": 1, "curves": [{"bone": "Hip/Arm", "keys": [[0, [0, 0, 0]], [1, [0, 0, 90]]]}]},
    "run": {"length": 0.5, "curves": [{"bone": "Hip", "property": "position", "keys": [[0, [0, 0, 0]], [0.5, [0, 1, 0]]]}]},
    "throw": {"length": 0.2, "loop": false, "curves": [{"bone": "Hip/Arm", "keys": [[0, [0, 0, -45]]]}]}
  },
  "states": [{"name": "Idle", "clip": "idle"}, {"name": "Run", "clip": "run"},
             {"name": "Throw", "clip": "throw"}, {"name": "Fly"}],
  "transitions": [
    {"from": "Idle", "to": "Run", "bools": {"running": true}},
    {"from": "Run", "to": "Idle", "bools": {"running": false}},
    {"from": "Any", "to": "Throw", "trigger": "fly"},
    {"from": "Throw", "to": "Fly", "atEnd": true}
  ]})");

class AnimatorGraph : public mt::MediaTest {
 protected:
  Animator* anim = nullptr;
  engine::GameObject *hip = nullptr, *arm = nullptr;

  void SetUp() override {
    MediaTest::SetUp();
    Start();
    std::string err;
    auto graph = AnimatorController::FromJson(kGraph, "graph.json", err);
    ASSERT_TRUE(graph) << err;
    auto* rig = e_->CreateObject("Rig");
    hip = e_->CreateObject("Hip", rig);
    hip->transform().SetLocalPosition({0, 2, 0});
    arm = e_->CreateObject("Arm", hip);
    arm->transform().SetLocalRotation(Quat::Euler({0, 90, 0}));  // a rest pose the clips build on
    anim = rig->AddComponent<Animator>();
    anim->controller = graph;
  }
  int State() const { return anim->GetCurrentAnimatorStateInfo(0).shortNameHash; }
  float ArmZ() const { return (Quat::Euler({0, 90, 0}).Inverse() * arm->transform().localRotation()).EulerAngles().z; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e_->Frame(0.05f);
  }
};

TEST_F(AnimatorGraph, BoolsAndTriggersSwitchStatesAndClipsPoseTheBones) {
  Frames(10);  // half of the one-second idle
  EXPECT_EQ(State(), Animator::ParameterId("Idle"));
  EXPECT_NEAR(ArmZ(), 45, 1);
  EXPECT_EQ(hip->transform().localPosition().y, 2);

  anim->SetBool("running", true);
  Frames(5);  // 0.25 s of the run: the arm is back at rest, the hip half-way up
  EXPECT_EQ(State(), Animator::ParameterId("Run"));
  EXPECT_NEAR(ArmZ(), 0, 1e-3);
  EXPECT_NEAR(hip->transform().localPosition().y, 2.4f, 0.11f);

  anim->SetTrigger("fly");
  Frames(1);
  EXPECT_EQ(State(), Animator::ParameterId("Throw"));
  EXPECT_FALSE(anim->IsTriggerSet(Animator::ParameterId("fly"))) << "the transition consumes its trigger";
  EXPECT_NEAR(ArmZ(), -45, 1e-2);
  Frames(5);  // the throw plays once, then the graph moves on by itself
  EXPECT_EQ(State(), Animator::ParameterId("Fly"));

  anim->SetBool("running", false);  // no transition leaves Fly on this bool
  Frames(3);
  EXPECT_EQ(State(), Animator::ParameterId("Fly"));
}

TEST_F(AnimatorGraph, DisabledAnimatorPosesNothing) {
  Frames(4);
  Quat posed = arm->transform().localRotation();
  anim->SetEnabled(false);
  arm->transform().SetLocalRotation(Quat::Euler({10, 0, 0}));  // as physics would move a ragdoll limb
  Frames(6);
  EXPECT_EQ(arm->transform().localRotation(), Quat::Euler({10, 0, 0}).Normalized());
  anim->SetEnabled(true);
  Frames(1);
  EXPECT_NE(arm->transform().localRotation(), posed) << "posing goes on from the state's time";
}

// What follows the bones (the physics step) looks for stamped transforms: a bone whose pose
// changes is stamped, one that keeps it is not, and one moved by something else is put back.
TEST_F(AnimatorGraph, BonesAreStampedWhenTheirPoseChanges) {
  anim->SetBool("running", true);
  Frames(2);  // into the run: the arm back at rest, the hip rising
  uint64_t armAt = arm->transform().changedAt(), hipAt = hip->transform().changedAt();
  Frames(1);
  EXPECT_EQ(arm->transform().changedAt(), armAt) << "the arm keeps its rest pose";
  EXPECT_GT(hip->transform().changedAt(), hipAt) << "the hip moves every frame of the run";
  arm->transform().SetLocalRotation(Quat::Euler({10, 0, 0}));
  Frames(1);
  EXPECT_NEAR(ArmZ(), 0, 1e-3) << "moved from outside, the arm is put back at rest";
  EXPECT_EQ(arm->transform().localRotation(), Quat::Euler({0, 90, 0}).Normalized());
  anim->SetTrigger("fly");
  Frames(1);
  EXPECT_NEAR(ArmZ(), -45, 1e-2);
  armAt = arm->transform().changedAt();
  Frames(1);  // the throw's single key holds the arm where it is
  EXPECT_EQ(arm->transform().changedAt(), armAt);
}

TEST_F(AnimatorGraph, RestartAtANormalizedTimePosesThatPoint) {
  Frames(1);
  anim->Play("Idle", 0, 0.5f);
  Frames(1);
  EXPECT_NEAR(ArmZ(), 45 + 90 * 0.05f, 1);
}

TEST_F(AnimatorGraph, LoopingClipWrapsAndHoldsItsEndKeys) {
  Frames(30);  // 1.5 s of the one-second idle: half-way again
  EXPECT_NEAR(ArmZ(), 45, 1);
}

TEST(AnimatorGraphFile, BadGraphsAreRefusedNamingWhatIsWrong) {
  struct Case {
    const char* json;
    const char* error;
  };
  const Case cases[] = {
      {R"({"states": []})", "needs a non-empty 'states' list"},
      {R"({"states": [{"name": "A", "clip": "none"}]})", "state 'A': 'clip' names no clip"},
      {R"({"states": [{"name": "A"}, {"name": "A"}]})", "state 'A': the name is taken"},
      {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "trigger": "t"}]})",
       "transition 0: 'from' and 'to' must name states"},
      {R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
       "transition 0: needs a condition"},
      {R"({"clips": {"c": {"curves": [{"bone": "X", "keys": [[1, [0,0,0]], [0, [0,0,0]]]}]}}, "states": [{"name": "A"}]})",
       "clip 'c': curve 0 ('X'): keys must be in time order"},
      {R"({"clips": {"c": {"curves": [{"bone": "X", "keys": [[0, [0,0]]]}]}}, "states": [{"name": "A"}]})",
       "a key is [time, [x, y, z]]"},
      {R"({"clips": {"c": {"length": 0}}, "states": [{"name": "A"}]})", "'length' must be a positive number"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(AnimatorController::FromJson(json::parse(c.json), "g.json", err)) << c.json;
    EXPECT_NE(err.find(c.error), std::string::npos) << c.json << "\n" << err;
    EXPECT_EQ(err.rfind("g.json", 0), 0u) << err;
  }
}

}  // namespace
