#include "app/desktop/collider_solids.h"

#include <algorithm>
#include <cmath>

#include "engine/media/animator.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/runtime/game_object.h"

namespace desktop {

using engine::Vec3;

// Animated or simulated figures: rigs under an animator, and bodies physics moves.
bool ColliderSolids::IsActor(const engine::GameObject& obj) {
  if (auto* body = obj.GetComponent<engine::Rigidbody>(); body && !body->isKinematic) return true;
  return obj.GetComponentInParent<engine::Animator>() != nullptr;
}

namespace {

// A collider's shape as a solid in its object's pose; false for shapes that are not drawn.
bool ColliderSolid(const engine::Collider& c, const engine::Transform& t, SolidDraw& d) {
  const Vec3 ws = t.worldScale();
  d.rotation = t.rotation();
  d.position = t.TransformPoint(c.center);
  if (auto* b = dynamic_cast<const engine::BoxCollider*>(&c)) {
    d.shape = SolidShape::Box;
    d.scale = engine::Scale(ws, b->size);
    return true;
  }
  if (auto* s = dynamic_cast<const engine::SphereCollider*>(&c)) {
    d.shape = SolidShape::Sphere;
    float k = std::max({std::fabs(ws.x), std::fabs(ws.y), std::fabs(ws.z)});
    d.scale = Vec3{1, 1, 1} * (2 * s->radius * k);
    return true;
  }
  if (auto* cap = dynamic_cast<const engine::CapsuleCollider*>(&c)) {
    d.shape = SolidShape::Capsule;
    // The mesh stands along y; a capsule along x or z is turned onto its axis.
    if (cap->direction == 0) d.rotation = d.rotation * engine::Quat::Euler({0, 0, 90});
    if (cap->direction == 2) d.rotation = d.rotation * engine::Quat::Euler({90, 0, 0});
    float along = cap->direction == 0 ? std::fabs(ws.x) : cap->direction == 2 ? std::fabs(ws.z) : std::fabs(ws.y);
    float across = cap->direction == 0 ? std::max(std::fabs(ws.y), std::fabs(ws.z))
                 : cap->direction == 2 ? std::max(std::fabs(ws.x), std::fabs(ws.y))
                                       : std::max(std::fabs(ws.x), std::fabs(ws.z));
    float radius = cap->radius * across, height = std::max(cap->height * along, 2 * radius);
    // The mesh is 2 high and 1 wide: its caps stay round while height is twice the width.
    d.scale = {2 * radius, height / 2, 2 * radius};
    return true;
  }
  return false;
}

}  // namespace

bool ColliderSolids::Add(const engine::GameObject& obj, const SolidDraw& base, std::vector<SolidDraw>& out) {
  bool drawn = false;
  for (auto* c : obj.GetComponents<engine::Collider>()) {
    if (!c->enabled() || c->isTrigger) continue;
    SolidDraw d = base;
    if (!ColliderSolid(*c, obj.transform(), d)) continue;
    out.push_back(d);
    drawn = true;
  }
  return drawn;
}

}  // namespace desktop
