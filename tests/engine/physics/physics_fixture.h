#pragma once
// A fresh engine per test and short ways to place colliders and bodies.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"

namespace engine::testing {

class PhysicsTest : public ::testing::Test {
 protected:
  // The project's layers come from the source tree's assets, wherever the tests are run from.
  static EngineConfig SourceAssets() {
    EngineConfig c;
    c.assetsRoot = GP_SOURCE_DIR "/assets";
    return c;
  }
  Engine engine{SourceAssets()};

  PhysicsWorld& world() { return engine.Service<PhysicsWorld>(); }

  GameObject* Object(const std::string& name, Vec3 pos, int layer = 0) {
    GameObject* o = engine.CreateObject(name);
    o->transform().SetPosition(pos);
    o->SetLayer(layer);
    return o;
  }
  BoxCollider* Box(const std::string& name, Vec3 pos, Vec3 size, int layer = 0, Quat rot = {}) {
    GameObject* o = Object(name, pos, layer);
    o->transform().SetRotation(rot);
    auto* c = o->AddComponent<BoxCollider>();
    c->SetSize(size);
    return c;
  }
  SphereCollider* Sphere(const std::string& name, Vec3 pos, float radius, int layer = 0) {
    auto* c = Object(name, pos, layer)->AddComponent<SphereCollider>();
    c->SetRadius(radius);
    return c;
  }
  CapsuleCollider* Capsule(const std::string& name, Vec3 pos, float radius, float height, int direction,
                           int layer = 0, Quat rot = {}) {
    GameObject* o = Object(name, pos, layer);
    o->transform().SetRotation(rot);
    auto* c = o->AddComponent<CapsuleCollider>();
    c->radius = radius;
    c->height = height;
    c->direction = direction;
    c->SetHeight(height);
    return c;
  }
  // Runs physics steps of the fixed duration through the frame loop.
  void Steps(int n) { engine.RunFrames(n, engine.time().fixedDeltaTime); }
};

inline void ExpectNear(Vec3 a, Vec3 b, float tol, const std::string& what = "") {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

}  // namespace engine::testing
