/*
 * Assembles a skeleton through the engine's ordinary object and component calls: a bone is created
 * under its parent with a collider and a body, then tied to that parent by a joint. The order
 * matters, because a joint looks up the parent's body, which must already be there. The builder
 * gathers the bodies and a joint count as it goes and returns them as a plain record, through
 * which a caller switches the whole rig between animated and physical.
 */
#pragma once
// Builds a humanoid ragdoll rig in code, as a character prefab would declare it: eleven
// bones, each a body with one collider, nested as a skeleton is (pelvis at the root); ball
// joints with cone and twist limits at the spine, neck, shoulders and hips, hinges at the
// elbows and knees. The rig starts animated (every body kinematic).
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"

namespace bench {

struct Rig {
  engine::GameObject* root = nullptr;
  // In build order: pelvis, spine, head, then the arm and leg of side -1 (indices 3 to 6), then
  // those of side 1 (7 to 10). The limbs of both sides share their names, so this order is what
  // tells them apart.
  std::vector<engine::Rigidbody*> bodies;
  int joints = 0;

  // Physical means not kinematic, so the flag is inverted. The joints are left alone; the toggle
  // benchmark expects ApplyPendingChanges to rebuild the eleven bodies in one pass after this
  // loop.
  void Ragdoll(bool on) {
    for (engine::Rigidbody* rb : bodies) rb->SetKinematic(!on);
  }
};

class RigBuilder {
 public:
  explicit RigBuilder(engine::Engine& e, int layer = 0) : e_(e), layer_(layer) {}

  Rig Build(const std::string& name, engine::Vec3 at) {
    using engine::Vec3;
    // Starts a fresh record, so that a builder used twice does not mix the bodies and joints of
    // two rigs.
    rig_ = Rig{};
    engine::GameObject* pelvis = Bone(name + "Pelvis", nullptr, at, Box({0.35f, 0.2f, 0.2f}));
    rig_.root = pelvis;
    engine::GameObject* spine = Bone("Spine", pelvis, {0, 0.35f, 0}, Box({0.35f, 0.4f, 0.2f}));
    Cone(spine, pelvis, {0, -0.2f, 0}, {0, 1, 0}, 20, 20, 15);
    engine::GameObject* head = Bone("Head", spine, {0, 0.45f, 0}, Sphere(0.13f));
    Cone(head, spine, {0, -0.15f, 0}, {0, 1, 0}, 30, 30, 40);
    // The sign mirrors the sideways offsets. Two passes of four bones and four joints bring 3
    // bodies to 11 and 2 joints to 10, the counts the ragdoll benchmark checks.
    for (float side : {-1.f, 1.f}) {
      engine::GameObject* upperArm = Bone("UpperArm", spine, {side * 0.3f, 0.15f, 0}, Capsule(0.06f, 0.3f, 0));
      Cone(upperArm, spine, {-side * 0.12f, 0, 0}, {side, 0, 0}, 70, 60, 45);
      engine::GameObject* lowerArm = Bone("LowerArm", upperArm, {side * 0.3f, 0, 0}, Capsule(0.05f, 0.28f, 0));
      Hinge(lowerArm, upperArm, {-side * 0.14f, 0, 0}, {0, 1, 0}, 0, 140);
      engine::GameObject* upperLeg = Bone("UpperLeg", pelvis, {side * 0.12f, -0.3f, 0}, Capsule(0.08f, 0.42f, 1));
      Cone(upperLeg, pelvis, {0, 0.2f, 0}, {0, -1, 0}, 60, 30, 20);
      engine::GameObject* lowerLeg = Bone("LowerLeg", upperLeg, {0, -0.42f, 0}, Capsule(0.07f, 0.4f, 1));
      // With the pelvis at height 1.1 the lower leg's centre is at 1.1 - 0.3 - 0.42 = 0.38, and
      // the knee 0.2 above it, at 0.58.
      Hinge(lowerLeg, upperLeg, {0, 0.2f, 0}, {1, 0, 0}, -130, 0);
    }
    return rig_;
  }

 private:
  struct Shape {
    int kind;  // 0 box, 1 sphere, 2 capsule
    engine::Vec3 size;
    float radius = 0, height = 0;
    // 0 lays a capsule along x, as the arms reach sideways; 1 along y, as the legs hang.
    int direction = 1;
  };
  static Shape Box(engine::Vec3 size) { return {0, size}; }
  static Shape Sphere(float r) { return {1, {}, r}; }
  static Shape Capsule(float r, float h, int dir) { return {2, {}, r, h, dir}; }

  engine::GameObject* Bone(const std::string& name, engine::GameObject* parent, engine::Vec3 local, Shape s) {
    engine::GameObject* o = e_.CreateObject(name);
    o->SetLayer(layer_);
    if (parent) o->transform().SetParent(&parent->transform(), false);
    o->transform().SetLocalPosition(local);
    if (s.kind == 0) {
      o->AddComponent<engine::BoxCollider>()->SetSize(s.size);
    } else if (s.kind == 1) {
      o->AddComponent<engine::SphereCollider>()->SetRadius(s.radius);
    } else {
      auto* c = o->AddComponent<engine::CapsuleCollider>();
      c->radius = s.radius;
      c->direction = s.direction;
      c->SetHeight(s.height);
    }
    auto* rb = o->AddComponent<engine::Rigidbody>();
    rb->SetKinematic(true);
    rig_.bodies.push_back(rb);
    return o;
  }

  void Cone(engine::GameObject* o, engine::GameObject* to, engine::Vec3 anchor, engine::Vec3 axis, float swing1,
            float swing2, float twist) {
    auto* j = o->AddComponent<engine::ConeTwistJoint>();
    j->anchor = anchor;
    j->axis = axis;
    j->swingLimit1 = swing1;
    j->swingLimit2 = swing2;
    j->twistLimit = twist;
    j->SetConnectedBody(to->GetComponent<engine::Rigidbody>());
    ++rig_.joints;
  }

  void Hinge(engine::GameObject* o, engine::GameObject* to, engine::Vec3 anchor, engine::Vec3 axis, float lo, float hi) {
    auto* j = o->AddComponent<engine::HingeJoint>();
    j->anchor = anchor;
    j->axis = axis;
    j->useLimits = true;
    j->minAngle = lo;
    j->maxAngle = hi;
    j->SetConnectedBody(to->GetComponent<engine::Rigidbody>());
    ++rig_.joints;
  }

  engine::Engine& e_;
  int layer_;
  Rig rig_;
};

}  // namespace bench
