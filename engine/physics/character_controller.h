#pragma once
// A capsule standing upright (along y) that moves only when told, sliding along what it
// strikes. It is itself a collider (others' rays and triggers see it). Move() sweeps the
// capsule through the non-trigger colliders of the layers it collides with, slides along
// each surface struck (up to a few times per call) and stops `skinWidth` short of contact.
// isGrounded: the last Move touched a surface no steeper than `slopeLimit` from below, or
// ended resting on one (within skinWidth) while not moving up.
#include "engine/physics/collider.h"

namespace engine {

class CharacterController : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.f;
  float skinWidth = 0.08f;
  float slopeLimit = 45.f;        // degrees
  float minMoveDistance = 0.001f;

  // Moves by `motion` (world units) with collisions; returns the motion actually made.
  Vec3 Move(Vec3 motion);
  bool isGrounded() const { return grounded_; }
  // Velocity of the last Move: distance moved over the frame time.
  Vec3 velocity() const { return velocity_; }

  ShapeKind shapeKind() const override { return ShapeKind::Capsule; }
  WorldShape worldShape() const override;
  int DimensionFields(const void* at[3]) const override { return at[0] = &radius, at[1] = &height, 2; }

 private:
  bool grounded_ = false;
  Vec3 velocity_;
};

}  // namespace engine
