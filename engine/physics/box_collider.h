#pragma once
// A box: `size` along the object's local axes, scaled by the object's world scale.
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  void SetSize(Vec3 s);
  ShapeKind shapeKind() const override { return ShapeKind::Box; }
  WorldShape worldShape() const override;
  int DimensionFields(const void* at[3]) const override { return at[0] = &size.x, at[1] = &size.y, at[2] = &size.z, 3; }
};

}  // namespace engine
