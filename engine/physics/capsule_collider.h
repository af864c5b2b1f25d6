#pragma once
// A capsule: total `height` (caps included) along local axis `direction` (0 = x, 1 = y,
// 2 = z), `radius` for the caps and the body. A height below twice the radius is a sphere.
// Radius scales with the larger of the two other axes' scale, height with its own axis.
#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.f;
  int direction = 1;
  void SetRadius(float r);
  void SetHeight(float h);
  ShapeKind shapeKind() const override { return ShapeKind::Capsule; }
  WorldShape worldShape() const override;
  int DimensionFields(const void* at[3]) const override {
    return at[0] = &radius, at[1] = &height, at[2] = &direction, 3;
  }
};

}  // namespace engine
