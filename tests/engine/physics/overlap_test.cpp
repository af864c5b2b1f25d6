/*
 * Checks sphere overlap queries and collider bounds against shapes whose extents can be worked out
 * by hand. The first test places colliders just inside, exactly at and just outside a radius of 2,
 * then narrows the query by layer and by trigger handling. The second moves, turns and scales
 * shapes and expects their bounds to follow.
 */
#include "engine/physics/collider.h"
#include "physics_fixture.h"

namespace engine::testing {
namespace {

// Keeps the order of the query result, so comparisons check order as well as content.
std::vector<std::string> Names(const std::vector<Collider*>& v) {
  std::vector<std::string> out;
  for (Collider* c : v) out.push_back(c->gameObject().name());
  return out;
}

TEST_F(PhysicsTest, OverlapSphereFindsEveryShapeInCreationOrder) {
  int enemy = Physics::NameToLayer("Enemy");
  ASSERT_GE(enemy, 0) << "the project's layers did not load";  // the mask below shifts by it
  Capsule("capsule", {0, 2.4f, 0}, 0.5f, 2, 0, enemy);              // segment 1.9 above, reach 0.5
  Box("turned", {2.3f, 0, 0}, {1, 1, 1}, 0, Quat::AngleAxis(45, {0, 0, 1}));  // corner at 2.3 - 0.707
  Sphere("touching", {-3, 0, 0}, 1);                                 // exactly at the radius
  Box("outside", {0, -2.6f, 0}, {1, 1, 1});                          // face at 2.1
  Sphere("inside", {0.2f, 0, 0}, 0.1f, enemy);
  Sphere("trigger", {0, 0, 1}, 0.2f)->SetTrigger(true);

  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2)),
            (std::vector<std::string>{"capsule", "turned", "touching", "inside", "trigger"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2, LayerMask(1u << enemy))),
            (std::vector<std::string>{"capsule", "inside"}));
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2, LayerMask::All(), QueryTriggers::Ignore)),
            (std::vector<std::string>{"capsule", "turned", "touching", "inside"}));
  // A negative radius finds nothing, not even the shapes around the centre.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, -1).empty());
}

TEST_F(PhysicsTest, BoundsAndClosestPointFollowTheShape) {
  BoxCollider* b = Box("box", {1, 2, 3}, {2, 4, 6});
  b->SetCenter({1, 0, 0});
  ExpectNear(b->bounds().center, {2, 2, 3}, 1e-5f);
  ExpectNear(b->bounds().extents, {1, 2, 3}, 1e-5f);
  // Each coordinate is clamped to the box: x spans 1 to 3, so 10 becomes 3.
  ExpectNear(b->ClosestPointOnBounds({10, 2, 3}), {3, 2, 3}, 1e-5f);
  ExpectNear(b->ClosestPointOnBounds({2, 3, 4}), {2, 3, 4}, 1e-5f, "inside: the point itself");

  b->transform().SetRotation(Quat::AngleAxis(90, {0, 0, 1}));  // size turns: x 4, y 2
  // The local centre offset (1, 0, 0) turns with the box into (0, 1, 0), giving (1, 3, 3).
  ExpectNear(b->bounds().center, {1, 3, 3}, 1e-5f);
  ExpectNear(b->bounds().extents, {2, 1, 3}, 1e-5f);

  CapsuleCollider* c = Capsule("cap", {0, 0, 0}, 0.5f, 3, 2);
  c->transform().SetLocalScale({2, 1, 1});  // radius scales with x, the length with z
  ExpectNear(c->bounds().extents, {1, 1, 1.5f}, 1e-5f);
}

}  // namespace
}  // namespace engine::testing
