#pragma once
// A sphere: `radius` scaled by the largest absolute axis of the object's world scale.
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  void SetRadius(float r);
  ShapeKind shapeKind() const override { return ShapeKind::Sphere; }
  WorldShape worldShape() const override;
  int DimensionFields(const void* at[3]) const override { return at[0] = &radius, 1; }
};

}  // namespace engine
