// Vector and direction conversions between world and local axes, and turning about a world
// axis, on a parent that is moved, turned and scaled unevenly.
#include <gtest/gtest.h>

#include "engine/runtime/engine.h"

namespace {

using engine::Quat;
using engine::Vec3;

void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST(TransformHelpers, VectorsIgnorePositionDirectionsIgnoreScale) {
  engine::EngineConfig c;
  c.loadProjectSettings = false;
  engine::Engine e(c);
  engine::GameObject* o = e.CreateObject("O");
  o->transform().SetPosition({5, 6, 7});
  o->transform().SetRotation(Quat::AngleAxis(90, Vec3::Up()));  // local +x is world -z
  o->transform().SetLocalScale({2, 1, 1});
  ExpectNear(o->transform().TransformVector({1, 0, 0}), {0, 0, -2});
  ExpectNear(o->transform().InverseTransformVector({0, 0, -2}), {1, 0, 0});
  ExpectNear(o->transform().InverseTransformDirection({0, 0, -2}), {2, 0, 0});
  // Points differ from vectors by the translation only.
  ExpectNear(o->transform().InverseTransformPoint(Vec3{5, 6, 7} + Vec3{0, 0, -2}), {1, 0, 0});
}

TEST(TransformHelpers, TurnAboutWorldAxisKeepsPositionAndComposesInWorldSpace) {
  engine::EngineConfig c;
  c.loadProjectSettings = false;
  engine::Engine e(c);
  engine::GameObject* o = e.CreateObject("O");
  o->transform().SetPosition({1, 2, 3});
  o->transform().SetRotation(Quat::AngleAxis(90, Vec3::Right()));  // forward now points down
  o->transform().RotateAroundWorldAxis(Vec3::Up(), 90);
  ExpectNear(o->transform().position(), {1, 2, 3});
  // About world up a downward forward stays downward, while the local up axis swings round.
  ExpectNear(o->transform().forward(), {0, -1, 0});
  ExpectNear(o->transform().up(), {1, 0, 0});
}

}  // namespace
