#pragma once
// Holds the body on this object fixed to `connectedBody` (or to its place in the world when
// there is none) at the relative pose they have when the joint is first made, and again
// each time the connected body is set.
#include "engine/physics/joint.h"

namespace engine {

class FixedJoint : public Joint {
 public:
  JointKind kind() const override { return JointKind::Fixed; }
};

}  // namespace engine
