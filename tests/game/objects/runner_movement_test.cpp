// The runner kit and the walker through the engine: fingers through the touch package, keys
// through the input service, the character controller against real colliders.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/input/touch.h"
#include "game/objects/auto_forward.h"
#include "game/objects/extension_methods.h"
#include "game/objects/horizontal_slide.h"
#include "game/objects/simple_character_motor.h"
#include "game/objects/slide_auto_forward_player.h"
#include "engine/runtime/log.h"
#include "tests/game/objects/objects_fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using nlohmann::json;

TEST(ExtensionMethods, LimitTestsLowerBoundFirst) {
  struct Case {
    Vec2 limits;
    float num, expected;
  } cases[] = {
      {{-2, 2}, 3, 2}, {{-2, 2}, -3, -2}, {{-2, 2}, 1.5f, 1.5f}, {{0, 0}, 5, 0}, {{0, 0}, -5, 0},
      // A reversed pair never answers the number itself.
      {{2, -2}, 0, 2}, {{2, -2}, 9, -2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ExtensionMethods::Limit(c.limits, c.num), c.expected) << c.limits.x << "," << c.limits.y << " " << c.num;
}

class Runner : public ObjectsTest {
 protected:
  // The runner at (x0, 0, 0) with the given slide settings and the run not started.
  void BuildRunner(float x0, Vec2 limits, bool worldForward = true, float yaw = 0, float slideSpeed = 5) {
    Build(json::array({{{"name", "Runner"},
                        {"position", {x0, 0, 0}},
                        {"rotation", {0, yaw, 0}},
                        {"components",
                         {{{"type", "AutoForward"}, {"settings", {{"worldForward", worldForward}}}},
                          {{"type", "HorizontalSlide"}, {"settings", {{"limits", {limits.x, limits.y}}, {"moveSpeed", slideSpeed}}}},
                          {{"type", "SlideAutoForwardPlayer"}}}}}}));
    Frame();
    runner_ = Obj("Runner");
  }
  // One finger that starts the run and then moves `scaled` of the shorter screen side (540 px)
  // horizontally per frame for `frames` frames.
  void Drag(float scaled, int frames) {
    Vec2 p{270, 480};
    engine::Touch::Down(0, p);
    Frame();
    for (int i = 0; i < frames; ++i) {
      p.x += scaled * 540;
      engine::Touch::Move(0, p);
      Frame();
    }
    engine::Touch::Up(0, p);
    Frame();
  }
  float X() const { return runner_->transform().position().x; }
  engine::GameObject* runner_ = nullptr;
};

TEST_F(Runner, SmallFingerMovesDoNotSlideLargerOnesDo) {
  struct Case {
    float scaled;
    bool slides;
  } cases[] = {{0.005f, false}, {-0.005f, false}, {0.02f, true}, {-0.02f, true}};
  for (const Case& c : cases) {
    BuildRunner(0, {-2, 2});
    Drag(c.scaled, 5);
    if (c.slides)
      EXPECT_NEAR(X(), 5 * c.scaled * 5 / 60.f, 1e-4) << c.scaled;  // move x frame time x moveSpeed
    else
      EXPECT_EQ(X(), 0) << c.scaled;
  }
}

TEST_F(Runner, LimitsHoldTheRunnerInside) {
  struct Case {
    float x0;
    Vec2 limits;
    float scaled;
    float lo, hi;
  } cases[] = {
      {0, {-2, 2}, 0.05f, -2, 2},
      {0, {-2, 2}, -0.05f, -2, 2},
      // The default limits put x at 0 on every slide.
      {1.5f, {0, 0}, 0.03f, 0, 0},
  };
  for (const Case& c : cases) {
    BuildRunner(c.x0, c.limits, true, 0, 200);
    Vec2 p{270, 480};
    engine::Touch::Down(0, p);
    Frame();
    for (int i = 0; i < 20; ++i) {
      p.x += c.scaled * 540;
      engine::Touch::Move(0, p);
      Frame();
      ASSERT_GE(X(), c.lo);
      ASSERT_LE(X(), c.hi);
    }
    EXPECT_EQ(X(), c.scaled > 0 ? c.hi : c.lo);
  }
}

TEST_F(Runner, RunsFromTheFirstTouchAlongWorldOrOwnForward) {
  struct Case {
    bool worldForward;
    float yaw;
    Vec3 dir;
  } cases[] = {{true, 90, {0, 0, 1}}, {false, 90, {1, 0, 0}}, {false, 0, {0, 0, 1}}};
  for (const Case& c : cases) {
    BuildRunner(0, {-10, 10}, c.worldForward, c.yaw);
    Frame(10);
    EXPECT_EQ(runner_->transform().position(), Vec3{}) << "idle before the first touch";
    engine::Touch::Down(0, {270, 480});
    Frame();
    Vec3 start = runner_->transform().position();
    Frame(60);
    Vec3 d = runner_->transform().position() - start;
    EXPECT_NEAR(d.x, c.dir.x * 5, 1e-3);
    EXPECT_NEAR(d.z, c.dir.z * 5, 1e-3);
  }
}

// A subclass sees each change of the run: a second touch while running asks for none.
class CountingRunner : public SlideAutoForwardPlayer {
 public:
  void ChangeAllowMove(bool status) override {
    ++changes;
    SlideAutoForwardPlayer::ChangeAllowMove(status);
  }
  int changes = 0;
};

TEST_F(Runner, TouchingWhileRunningChangesNothing) {
  Build(json::array({{{"name", "Runner"}, {"components", {{{"type", "AutoForward"}}, {{"type", "HorizontalSlide"}}}}}}));
  auto* p = Obj("Runner")->AddComponent<CountingRunner>();
  Frame();
  for (int i = 0; i < 3; ++i) {
    engine::Touch::Down(0, {100, 100});
    Frame();
    engine::Touch::Up(0, {100, 100});
    Frame();
  }
  EXPECT_EQ(p->changes, 1);
  EXPECT_TRUE(p->AllowMove());
  EXPECT_TRUE(Get<AutoForward>("Runner")->AllowMove());
  EXPECT_TRUE(Get<HorizontalSlide>("Runner")->AllowMove());
}

class Walker : public ObjectsTest {
 protected:
  void BuildWalker() {
    // A floor ending at x = 2, the walker standing on it at x = 0.
    Build(R"([
      {"name": "Floor", "position": [-3, -0.5, 0],
       "components": [{"type": "BoxCollider", "settings": {"size": [10, 1, 10]}}]},
      {"name": "Walker", "position": [0, 1.1, 0],
       "components": [
         {"type": "CharacterController", "settings": {"radius": 0.3, "height": 2}},
         {"type": "SimpleCharacterMotor", "settings": {"cameraPivot": "@pivot", "movementAcceleration": 60}}],
       "children": [{"id": "pivot", "name": "Pivot", "position": [0, 1.6, 0]}]}])");
    Frame(10);
  }
  Vec3 Pos() const { return Obj("Walker")->transform().position(); }
};

TEST_F(Walker, WalksRunsAndFallsOffTheLedgeKeepingItsGroundVelocity) {
  BuildWalker();
  auto* m = Get<SimpleCharacterMotor>("Walker");
  EXPECT_EQ(engine::Cursor::lockState(), engine::CursorLockMode::Locked);
  EXPECT_FALSE(engine::Cursor::visible());
  ASSERT_TRUE(m->controller->isGrounded());
  engine::Input::PressKey(engine::KeyCode::D);
  engine::Input::PressKey(engine::KeyCode::LeftShift);
  Frame(20);
  EXPECT_FLOAT_EQ(m->speed, 4);
  EXPECT_NEAR(m->movement.x, 4, 1e-4);
  // Walk on until airborne past the edge, then steer the other way: the input is ignored.
  int frames = 0;
  while (m->controller->isGrounded() && frames++ < 200) Frame();
  ASSERT_FALSE(m->controller->isGrounded());
  engine::Input::ReleaseKey(engine::KeyCode::D);
  engine::Input::PressKey(engine::KeyCode::A);
  float lastVy = m->finalMovement.y;
  for (int i = 0; i < 10; ++i) {
    Frame();
    EXPECT_NEAR(m->movement.x, 4, 1e-4) << "frame " << i;
    EXPECT_LT(m->finalMovement.y, lastVy) << "falls faster every frame";
    lastVy = m->finalMovement.y;
  }
  EXPECT_GT(Pos().x, 2);
  EXPECT_LT(Pos().y, 1.1f);
}

TEST_F(Walker, MouseTurnsBodyAboutUpAndPivotAboutRight) {
  BuildWalker();
  engine::Input::MoveMouse({100, 50});  // axes read 10 and 5 this frame
  Frame();
  Vec3 body = Obj("Walker")->transform().localRotation().EulerAngles();
  Vec3 pivot = Obj("Pivot")->transform().localRotation().EulerAngles();
  // One frame: the target is 10 x 45 / 60 = 7.5 degrees away, blended by 15 / 60.
  EXPECT_NEAR(body.y, 7.5f * 0.25f, 1e-2);
  EXPECT_NEAR(body.x, 0, 1e-3);
  // Inverted: moving the mouse up turns the pivot up (a negative turn about right).
  EXPECT_NEAR(pivot.x, -3.75f * 0.25f, 1e-2);
  EXPECT_NEAR(pivot.y, 0, 1e-3);
}

// The walking test scene as shipped: the walker stands on the raised floor and W walks it.
TEST(WalkTestScene, LoadsAndWalks) {
  engine::EngineConfig c;
  c.assetsRoot = GP_SOURCE_DIR "/assets";
  engine::Engine e(c);
  engine::Log::SetStderr(false);
  std::string err;
  ASSERT_TRUE(e.LoadSceneFileNow("scenes/walk_test.json", err)) << err;
  e.RunFrames(30);
  engine::GameObject* w = e.Find("Walker");
  ASSERT_TRUE(w);
  auto* m = w->GetComponent<SimpleCharacterMotor>();
  ASSERT_TRUE(m->controller && m->controller->isGrounded());
  Vec3 start = w->transform().position();
  engine::Input::PressKey(engine::KeyCode::W);
  e.RunFrames(60);
  EXPECT_GT(w->transform().position().z - start.z, 0.5f);
}

}  // namespace
