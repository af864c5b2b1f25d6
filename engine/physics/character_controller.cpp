#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/capsule_shape.h"
#include "engine/physics/physics_world.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"

namespace engine {

namespace {
constexpr int kMaxSlides = 4;
constexpr float kDegToRad = 3.14159265358979f / 180.f;
}  // namespace

WorldShape CharacterController::worldShape() const {
  Vec3 scale;
  WorldShape s = PosedShape(ShapeKind::Capsule, scale);
  // The capsule stays upright whatever the object's rotation.
  s.SetRotation(Quat::Identity());
  SetCapsuleDimensions(s, scale, radius, height, 1);
  return s;
}

// Collide and slide: sweep along what is left of the motion, stop skinWidth short of the
// first surface, then keep only the part of the rest that runs along that surface.
Vec3 CharacterController::Move(Vec3 motion) {
  PhysicsWorld& world = Engine::Current().Service<PhysicsWorld>();
  WorldShape shape = worldShape();
  float r = shape.radius, h = 2.f * (shape.halfSegment + shape.radius);
  int layer = gameObject().layer();
  float walkable = std::cos(slopeLimit * kDegToRad);
  Vec3 start = shape.center, pos = start;
  bool grounded = false;
  Vec3 remaining = motion.Length() < minMoveDistance ? Vec3{} : motion;
  for (int i = 0; i < kMaxSlides && remaining.Length() > 1e-6f; ++i) {
    RaycastHit hit;
    if (!world.CapsuleSweep(pos, r, h, remaining, layer, this, hit)) {
      pos += remaining;
      break;
    }
    float len = remaining.Length();
    Vec3 dir = remaining / len;
    float travel = std::max(0.f, hit.distance - skinWidth);
    pos += dir * travel;
    if (hit.normal.y >= walkable) grounded = true;
    Vec3 rest = dir * (len - travel);
    remaining = rest - hit.normal * Dot(rest, hit.normal);
  }
  // Resting on the ground: a short probe below says whether it is still there.
  if (!grounded && motion.y <= 0) {
    RaycastHit hit;
    if (world.CapsuleSweep(pos, r, h, Vec3{0, -2.f * skinWidth, 0}, layer, this, hit) && hit.normal.y >= walkable)
      grounded = true;
  }
  grounded_ = grounded;
  Vec3 moved = pos - start;
  transform().SetPosition(transform().position() + moved);
  float dt = Engine::Current().time().deltaTime;
  velocity_ = dt > 0 ? moved / dt : Vec3{};
  return moved;
}

}  // namespace engine
