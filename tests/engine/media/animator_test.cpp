/*
 * Checks when the engine calls animation IK handlers, and that an animator keeps and records the
 * parameters it is given. Components append what they were asked to do to a shared list, so the
 * order of a whole frame can be compared as one sequence. The fixture starts an engine for each
 * test and then empties that list. Objects, components and animators are added first, then frames
 * are run, then the list and the animator's own record are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/media/animator.h"
#include "media_fixture.h"

using engine::Animator;
using engine::LimbGoal;

namespace {

// Lives outside the fixture so components can reach it, and therefore outlives a single test;
// SetUp clears it.
std::vector<std::string> heard;

// Sets the left-hand goal in the IK pass, as a hand-goal handler does.
class HandGoal : public engine::Component {
 public:
  std::string tag;
  engine::Vec3 goal{1, 2, 3};
  void EveryFrame() override { heard.push_back(tag + ":frame"); }
  void OnAnimatorIK(int layer) override {
    heard.push_back(tag + ":ik" + std::to_string(layer));
    // Looked up at call time, so a HandGoal may be added before its object has an Animator, as "a"
    // is below.
    auto* a = gameObject().GetComponent<Animator>();
    a->SetIKPosition(LimbGoal::LeftHand, goal);
    a->SetIKPositionWeight(LimbGoal::LeftHand, 1);
  }
};

class AnimatorTest : public mt::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    Start();
    heard.clear();
  }
  HandGoal* Goal(engine::GameObject* o, std::string tag) {
    auto* g = o->AddComponent<HandGoal>();
    g->tag = std::move(tag);
    return g;
  }
};

TEST_F(AnimatorTest, IKPassCallsTheComponentsOfItsObjectAfterTheFrame) {
  auto* rig = e_->CreateObject("Rig");
  Goal(rig, "a");
  auto* anim = rig->AddComponent<Animator>();
  anim->layerCount = 2;
  // Disabled, so it must show up in neither the frame calls nor the IK calls.
  auto* off = Goal(rig, "off");
  off->SetEnabled(false);
  Goal(rig, "b");
  Goal(e_->CreateObject("Elsewhere"), "other");
  e_->Frame(1.f / 60);
  // Frame calls of all objects come first, then layer 0 for every component of the rig, then layer
  // 1. "other" gets no IK call because its object has no Animator.
  EXPECT_EQ(heard, (std::vector<std::string>{"a:frame", "b:frame", "other:frame", "a:ik0", "b:ik0", "a:ik1",
                                             "b:ik1"}));
  EXPECT_EQ(anim->GetIKPosition(LimbGoal::LeftHand), (engine::Vec3{1, 2, 3}));
  EXPECT_EQ(anim->GetIKPositionWeight(LimbGoal::LeftHand), 1);
  EXPECT_EQ(anim->GetIKPositionWeight(LimbGoal::RightHand), 0);

  heard.clear();
  anim->SetEnabled(false);
  e_->Frame(1.f / 60);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:frame", "b:frame", "other:frame"}));
  anim->SetEnabled(true);
  e_->Frame(1.f / 60);
  // Counts frames with a pass, not layers: three frames ran, one with the animator disabled, which
  // leaves 2 although there are two layers.
  EXPECT_EQ(anim->ikPassCount(), 2);
}

TEST_F(AnimatorTest, IKPassesRunInCreationOrder) {
  // Objects are created in the opposite order to their animators, so the expected result shows
  // that the animators' order decides.
  auto* second = e_->CreateObject("Second");
  auto* first = e_->CreateObject("First");
  auto* a1 = first->AddComponent<Animator>();
  Goal(first, "1");
  auto* a2 = second->AddComponent<Animator>();
  Goal(second, "2");
  e_->Frame(1.f / 60);
  heard.clear();
  a1->SetEnabled(false);  // re-enabling keeps its place
  a1->SetEnabled(true);
  e_->Frame(1.f / 60);
  ASSERT_LT(a1->order(), a2->order());
  EXPECT_EQ(heard, (std::vector<std::string>{"1:frame", "2:frame", "1:ik0", "2:ik0"}));
}

TEST_F(AnimatorTest, ParametersTriggersAndRestartAreKeptAndRecorded) {
  auto* anim = e_->CreateObject("Tip")->AddComponent<Animator>();
  int fly = Animator::ParameterId("fly");
  EXPECT_EQ(fly, Animator::ParameterId("fly"));
  EXPECT_NE(fly, Animator::ParameterId("grab"));
  EXPECT_EQ(Animator::HashName(fly), "fly");

  // Resetting a trigger that was not set changes nothing but is still recorded, hence the leading
  // ResetTrigger below.
  anim->ResetTrigger(fly);
  anim->SetTrigger(fly);
  anim->SetBool("running", true);
  EXPECT_TRUE(anim->IsTriggerSet(fly));
  EXPECT_TRUE(anim->GetBool(Animator::ParameterId("running")));
  // A parameter without a value reads as false.
  EXPECT_FALSE(anim->GetBool(Animator::ParameterId("never set")));
  anim->ResetTrigger(fly);
  EXPECT_FALSE(anim->IsTriggerSet(fly));

  using K = Animator::Call::Kind;
  std::vector<std::pair<K, std::string>> calls;
  for (auto& c : anim->calls()) calls.emplace_back(c.kind, Animator::HashName(c.hash));
  // Only the changing calls are listed; the IsTriggerSet and GetBool reads in between leave no
  // entry.
  EXPECT_EQ(calls, (std::vector<std::pair<K, std::string>>{
                       {K::ResetTrigger, "fly"}, {K::SetTrigger, "fly"}, {K::SetBool, "running"},
                       {K::ResetTrigger, "fly"}}));

  // Restarting the current state of the first layer at a normalized time.
  e_->RunFrames(30, 1.f / 60);
  auto state = anim->GetCurrentAnimatorStateInfo(0);
  EXPECT_EQ(state.shortNameHash, Animator::ParameterId("Idle"));
  // 30 frames of 1/60 s are 0.5 s, so a normalized time of 0.5 means the state is one second long.
  EXPECT_NEAR(state.normalizedTime, 0.5f, 1e-4f);
  // Takes effect at once: the new time is read back with no frame in between.
  anim->Play(state.fullPathHash, 0, 0.25f);
  EXPECT_FLOAT_EQ(anim->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  EXPECT_EQ(anim->calls().back().kind, K::Play);
  EXPECT_EQ(anim->calls().back().normalizedTime, 0.25f);
}

}  // namespace
