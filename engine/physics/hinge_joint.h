#pragma once
// Lets the two bodies turn about `axis` only, through the anchor. With `useLimits` the turn
// of the connected body against this one stays within [minAngle, maxAngle] degrees, 0 being
// the pose they had when the joint was first made.
#include "engine/physics/joint.h"

namespace engine {

class HingeJoint : public Joint {
 public:
  bool useLimits = false;
  float minAngle = -90;  // degrees
  float maxAngle = 90;

  void SetLimits(bool use, float minDegrees, float maxDegrees);
  JointKind kind() const override { return JointKind::Hinge; }
};

}  // namespace engine
