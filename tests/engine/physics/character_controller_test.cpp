/*
 * Drives a capsule controller over a small ledge to check landing, falling off and sliding along a
 * wall. The fixture drops the player from above the ledge, and a walker component moves it once
 * per frame. Tests first run 90 frames so that the player has landed, then set a walking velocity
 * and look at where it ends up.
 */
#include "engine/physics/character_controller.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

// Drives a controller the way a walker does: gravity while airborne, walking speed on the
// ground, one Move per frame.
class Walker : public Component {
 public:
  // Must be set before the first frame, since EveryFrame uses it without a null check.
  CharacterController* controller = nullptr;
  Vec3 walk;
  // Velocity in units per second. In the air only y changes, so the horizontal part from the last
  // grounded frame carries on.
  Vec3 movement;
  int airborneFrames = 0;
  void EveryFrame() override {
    float dt = Time::deltaTime();
    if (controller->isGrounded())
      movement = walk;
    else
      movement.y -= 9.8f * dt, ++airborneFrames;
    controller->Move(movement * dt);
  }
};

class ControllerTest : public PhysicsTest {
 protected:
  CharacterController* cc = nullptr;
  Walker* walker = nullptr;
  void SetUp() override {
    Box("ledge", {0, -0.5f, 0}, {4, 1, 4});  // top at y = 0, edge at x = 2
    GameObject* o = Object("player", {0, 3, 0});
    cc = o->AddComponent<CharacterController>();
    cc->radius = 0.5f;
    cc->height = 2;
    walker = o->AddComponent<Walker>();
    walker->controller = cc;
  }
  // The position is the capsule's centre, and half of its height of 2 is 1.
  float Feet() { return cc->transform().position().y - 1; }
};

TEST_F(ControllerTest, LandsAndStaysOnTheGround) {
  engine.RunFrames(90);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(Feet(), 0, cc->skinWidth + 0.01f);
  EXPECT_GE(Feet(), 0.f) << "never sinks into the floor";
  int airborne = walker->airborneFrames;
  engine.RunFrames(30);
  EXPECT_EQ(walker->airborneFrames, airborne) << "standing still keeps ground contact";
}

TEST_F(ControllerTest, WalksOffALedgeKeepingItsSpeedAndFalls) {
  engine.RunFrames(90);
  ASSERT_TRUE(cc->isGrounded());
  walker->walk = {2, 0, 0};
  engine.RunFrames(60);  // one second: x from 0 to about 2, over the edge with the radius
  float x = cc->transform().position().x;
  EXPECT_NEAR(x, 2, 0.1f);
  engine.RunFrames(40);
  EXPECT_FALSE(cc->isGrounded());
  EXPECT_LT(Feet(), -0.5f) << "falling past the ledge's top";
  EXPECT_NEAR(walker->movement.x, 2, 1e-5f) << "horizontal speed kept while falling";
  // Forty frames at 2 units per second add about 1.33.
  EXPECT_NEAR(cc->transform().position().x, x + 2 * 40 / 60.f, 0.1f);
}

TEST_F(ControllerTest, StopsAtAWallAndSlidesAlongIt) {
  Box("wall", {1.5f, 1, 0}, {1, 4, 4});  // face at x = 1
  engine.RunFrames(90);
  walker->walk = {2, 0, 1};
  engine.RunFrames(60);
  Vec3 p = cc->transform().position();
  // A radius of 0.5 against a face at x = 1 leaves the centre at 0.5 at most. Unblocked, it would
  // have reached about 2.
  EXPECT_LE(p.x, 0.5f + 1e-3f) << "the capsule's side stays out of the wall";
  EXPECT_GT(p.x, 0.3f);
  EXPECT_GT(p.z, 0.8f) << "the motion along the wall goes on";
  EXPECT_TRUE(cc->isGrounded());
}

}  // namespace
}  // namespace engine::testing
