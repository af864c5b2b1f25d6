#pragma once
// Base of every collider. A collider's layer is its object's layer; its pose is its
// object's pose shifted by `center` (in the object's local, scaled axes).
//
// A collider takes part in physics while it is enabled and its object is active. It is
// attached to the nearest Rigidbody on its object or an ancestor; colliders without one are
// static and follow their transforms. Moves are seen by the next query or step. Settings may
// be written directly: the world picks them up at the next step, or at once through the
// setters (or Physics::SyncTransforms).
#include "engine/physics/bounds.h"
#include "engine/physics/pose_watch.h"
#include "engine/physics/world_shape.h"
#include "engine/runtime/component.h"
#include "engine/runtime/math.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct ColliderProxy;

class Collider : public Component {
 public:
  // ---- settings
  bool isTrigger = false;
  Vec3 center;

  void SetTrigger(bool on);
  void SetCenter(Vec3 c);

  virtual ShapeKind shapeKind() const = 0;
  // The shape as it stands in the world now, from the transform and the settings.
  virtual WorldShape worldShape() const = 0;
  // Where the dimension settings worldShape() reads besides `center` and the transform lie (at
  // most three fields, four bytes each); returns how many. The world compares them as they lie
  // each step, so it can tell cheaply that a collider is as it was.
  virtual int DimensionFields(const void* at[3]) const = 0;

  // World-space bounding box of the collider as it stands now.
  Bounds bounds() const;
  // The point of bounds() nearest to p (p itself when inside the box).
  Vec3 ClosestPointOnBounds(Vec3 p) const;
  // The Rigidbody this collider moves with (own object or nearest ancestor), or nullptr.
  Rigidbody* attachedRigidbody() const;
  // The object ray hits and trigger contacts name for this collider: its rigid body's object
  // where it belongs to one, else its own.
  GameObject& bodyObject() const;

  // World pose of the shape: position includes `center`.
  Vec3 worldCenter() const;

  void OnEnable() override;
  void OnDisable() override;
  ~Collider() override;

  // Order of first registration with the world; deterministic query and contact order.
  long physicsOrder() const { return physicsOrder_; }

 protected:
  // Tells the world that a setting changed.
  void Touch();
  // Kind, centre and rotation filled in; `scale` gets the object's absolute world scale.
  WorldShape PosedShape(ShapeKind kind, Vec3& scale) const;

 private:
  friend class PhysicsWorld;
  ColliderProxy* proxy_ = nullptr;  // the world's record while the collider is in it
  long physicsOrder_ = 0;
  // The transform's world pose as last worked out, and the chain of local poses it came from.
  struct PoseCache {
    Vec3 position, scale;
    Quat rotation;
    Vec3 axes[3];
    bool aligned = true;
    PoseWatch watch;
  };
  mutable PoseCache pose_;
};

}  // namespace engine
