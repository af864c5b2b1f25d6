/*
 * Ties a collider to the physics world and supplies the posed shape its subclasses complete.
 * Enabling adds it to the world, disabling or destroying removes it, and setters mark the world
 * dirty through Touch(). PosedShape caches the transform's world pose; bounds and closest points
 * derive from worldShape().
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/shape_tests.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"

namespace engine {

void Collider::SetTrigger(bool on) {
  isTrigger = on;
  Touch();
}

void Collider::SetCenter(Vec3 c) {
  center = c;
  Touch();
}

void Collider::Touch() {
  // Without an engine or a physics world there is nothing to notify, and the setting is simply
  // kept.
  if (Engine* e = Engine::CurrentOrNull())
    if (auto* w = e->FindService<PhysicsWorld>()) w->MarkDirty();
}

namespace {

struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};

// The transform's kept world pose, all three parts at once.
Pose WorldPoseOf(const Transform& t) {
  const Transform::WorldPose& w = t.worldPose();
  return {w.position, w.rotation, w.scale};
}

}  // namespace

WorldShape Collider::PosedShape(ShapeKind kind, Vec3& scale) const {
  // The world pose is worked out again only when a transform on the chain of parents changed:
  // the world updates every collider each step, and most of them stand still.
  if (!pose_.watch.Unchanged(transform())) {
    Pose pose = WorldPoseOf(transform());
    WorldShape r;
    r.SetRotation(pose.rotation);
    pose_.position = pose.position;
    // Read back from `r` so that rotation, axes and `aligned` all come from the same SetRotation
    // call.
    pose_.rotation = r.rotation;
    for (int i = 0; i < 3; ++i) pose_.axes[i] = r.axes[i];
    pose_.aligned = r.aligned;
    pose_.scale = pose.scale;
  }
  WorldShape s;
  s.kind = kind;
  s.rotation = pose_.rotation;
  for (int i = 0; i < 3; ++i) s.axes[i] = pose_.axes[i];
  s.aligned = pose_.aligned;
  // `center` is applied outside the cache, so changing it takes effect without a transform change.
  // The signed scale is used here: center.x 1 at scale -2 shifts by -2 along the axis.
  Vec3 c = Scale(pose_.scale, center);
  s.center = pose_.position + s.axes[0] * c.x + s.axes[1] * c.y + s.axes[2] * c.z;
  // Absolute, so subclasses get no negative dimensions from a mirrored object.
  scale = {std::fabs(pose_.scale.x), std::fabs(pose_.scale.y), std::fabs(pose_.scale.z)};
  return s;
}

Bounds Collider::bounds() const { return worldShape().Aabb(); }

Vec3 Collider::ClosestPointOnBounds(Vec3 p) const { return bounds().ClosestPoint(p); }

Rigidbody* Collider::attachedRigidbody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

GameObject& Collider::bodyObject() const {
  Rigidbody* rb = attachedRigidbody();
  return rb ? rb->gameObject() : gameObject();
}

Vec3 Collider::worldCenter() const { return transform().TransformPoint(center); }

void Collider::OnEnable() { Engine::Current().Service<PhysicsWorld>().Add(*this); }

void Collider::OnDisable() {
  if (auto* w = Engine::Current().FindService<PhysicsWorld>()) w->Remove(*this);
}

Collider::~Collider() {
  // A null proxy_ means the world holds no record of this collider, so there is nothing to remove.
  if (!proxy_) return;
  if (Engine* e = Engine::CurrentOrNull())
    if (auto* w = e->FindService<PhysicsWorld>()) w->Remove(*this);
}

}  // namespace engine
