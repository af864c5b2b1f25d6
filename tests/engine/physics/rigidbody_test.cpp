/*
 * Drives rigid bodies through forces, explosions, kinematic switches and free fall, then compares
 * velocities and poses with values worked out by hand. Impulses are read back straight after the
 * call, while continuous forces, gravity and pose changes are read after fixed steps. Transforms
 * carry state both ways: a step takes up a pose set by game code and writes the simulated pose
 * back. The force tests run without gravity, so the applied push alone accounts for the motion.
 */
#include <cmath>

#include "engine/physics/collider.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

class BodyTest : public PhysicsTest {
 protected:
  void SetUp() override { Physics::SetGravity({0, 0, 0}); }
  // The mass is set before the sphere is added, and the sphere's size stays at its default, on
  // which the inertia worked out below depends.
  Rigidbody* Body(Vec3 pos, float mass = 1) {
    GameObject* o = Object("body", pos);
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetMass(mass);
    o->AddComponent<SphereCollider>();
    return rb;
  }
};

struct ExplosionCase {
  const char* name;
  Vec3 body;
  float force, radius, upward;
  Vec3 expectedVelocity;  // impulse / mass
};

// Falloff uses the distance to the true centre, while the upward value lowers the centre for
// direction only. With 0.5 the push points along (1, 0.5), yet its size stays 10 x (1 - 1/2) / 2 =
// 2.5.
TEST_F(BodyTest, ExplosionPushFallsOffLinearlyAndTiltsUpward) {
  const float s = 1 / std::sqrt(1.25f);  // direction (1, 0.5) normalised
  const ExplosionCase cases[] = {
      {"at half the radius", {1, 0, 0}, 10, 2, 0, {2.5f, 0, 0}},  // 10 x (1 - 1/2) / mass 2
      {"close to the centre", {0.2f, 0, 0}, 10, 2, 0, {4.5f, 0, 0}},
      {"at the radius", {2, 0, 0}, 10, 2, 0, {0, 0, 0}},
      {"beyond the radius", {3, 0, 0}, 10, 2, 0, {0, 0, 0}},
      {"lowered centre lifts", {1, 0, 0}, 10, 2, 0.5f, {2.5f * s, 2.5f * 0.5f * s, 0}},
      {"above the centre", {0, 1, 0}, 10, 2, 0.1f, {0, 2.5f, 0}},
      {"no radius", {1, 0, 0}, 10, 0, 0, {0, 0, 0}},
  };
  for (const ExplosionCase& c : cases) {
    Rigidbody* rb = Body(c.body, 2);
    rb->AddExplosionForce(c.force, {0, 0, 0}, c.radius, c.upward, ForceMode::Impulse);
    ExpectNear(rb->velocity(), c.expectedVelocity, 1e-4f, c.name);
    // Cases share one world and their spheres would overlap, so each body is destroyed and a frame
    // run before the next is made.
    engine.Destroy(&rb->gameObject());
    engine.RunFrames(1);
  }
}

TEST_F(BodyTest, ForceAtAPointActsForOneStepAndTurnsTheBody) {
  Rigidbody* rb = Body({0, 0, 0}, 2);
  float dt = engine.time().fixedDeltaTime;
  // A unit sphere of mass 2 has inertia 0.4 x 2 x 0.25 = 0.2 about every axis.
  rb->AddForceAtPosition({0, 10, 0}, {0.5f, 0, 0});
  Steps(1);
  ExpectNear(rb->velocity(), {0, 10 * dt / 2, 0}, 1e-5f, "force x step / mass");
  ExpectNear(rb->angularVelocity(), {0, 0, 0.5f * 10 * dt / 0.2f}, 1e-4f, "torque x step / inertia");
  Vec3 v = rb->velocity();
  Steps(3);
  ExpectNear(rb->velocity(), v, 1e-5f, "no force on later steps");
  EXPECT_GT(rb->transform().position().y, 0.f) << "the pose is written back";

  // Impulse 4 over mass 2 adds 2 along z with no step in between.
  rb->AddForce({0, 0, 4}, ForceMode::Impulse);
  ExpectNear(rb->velocity(), v + Vec3{0, 0, 2}, 1e-5f, "an impulse acts at once");
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformUntilReleased) {
  Box("floor", {0, -0.5f, 0}, {20, 1, 20});
  GameObject* o = Object("limb", {0, 3, 0});
  auto* rb = o->AddComponent<Rigidbody>();
  rb->isKinematic = true;
  o->AddComponent<BoxCollider>();
  Steps(20);
  ExpectNear(o->transform().position(), {0, 3, 0}, 1e-6f, "kinematic: gravity does not move it");
  o->transform().SetPosition({1, 4, 0});
  Steps(1);
  ExpectNear(rb->position(), {1, 4, 0}, 1e-6f, "the body follows its transform");
  rb->AddForce({0, 100, 0}, ForceMode::Impulse);
  ExpectNear(rb->velocity(), {0, 0, 0}, 1e-6f, "nothing acts on a kinematic body");

  rb->SetKinematic(false);
  rb->AddForce({10, 0, 0}, ForceMode::Impulse);  // takes effect at once after the switch
  EXPECT_NEAR(rb->velocity().x, 10, 1e-5f);
  // Clears the sideways 10 units per second, which over 100 steps of 0.02 s would carry the box 20
  // units, past the floor's edge at x = 10.
  rb->SetVelocity({});
  Steps(100);
  EXPECT_NEAR(o->transform().position().y, 0.5f, 0.05f) << "falls and comes to rest on the floor";

  rb->SetKinematic(true);
  o->transform().SetPosition({0, 2, 0});
  Steps(10);
  ExpectNear(o->transform().position(), {0, 2, 0}, 1e-6f, "kinematic again: stays where it is put");

  // A dynamic body moved by game code goes where it is put and falls from there.
  rb->SetKinematic(false);
  Steps(1);
  o->transform().SetPosition({5, 6, 0});
  Steps(1);
  EXPECT_NEAR(o->transform().position().x, 5, 1e-4f);
  EXPECT_LT(o->transform().position().y, 6.f);
  EXPECT_GT(o->transform().position().y, 5.9f);
}

// Ten steps drop each body about 0.2. A leg also dragged by its parent would drop about 0.4, far
// outside the 0.03 tolerance, which still admits the error of stepwise integration.
TEST_F(PhysicsTest, ChildBodiesWriteBackAfterTheirParents) {
  // A ragdoll chain: both limbs dynamic, the child below its parent in the hierarchy.
  Physics::SetGravity({0, -10, 0});
  GameObject* hip = Object("hip", {0, 5, 0});
  hip->AddComponent<Rigidbody>();
  hip->AddComponent<BoxCollider>();
  GameObject* leg = Object("leg", {3, 5, 0});
  leg->transform().SetParent(&hip->transform());
  leg->AddComponent<Rigidbody>();
  leg->AddComponent<BoxCollider>();
  Steps(10);
  // Free fall for 0.2 s: both dropped the same; the leg is not dragged twice by its parent.
  float drop = 0.5f * 10 * 0.2f * 0.2f;
  EXPECT_NEAR(hip->transform().position().y, 5 - drop, 0.03f);
  EXPECT_NEAR(leg->transform().position().y, 5 - drop, 0.03f);
  EXPECT_NEAR(leg->transform().position().x, 3, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
