#pragma once
// A ball joint at the anchor with a cone of swing and a twist limit, as at a shoulder, hip
// or neck: `axis` (the twist axis) may swing away from its rest direction by up to
// `swingLimit1` degrees about `secondaryAxis` and `swingLimit2` degrees about the third axis,
// and twist about itself by up to ±`twistLimit` degrees. Rest is the pose the bodies had
// when the joint was first made.
#include "engine/physics/joint.h"

namespace engine {

class ConeTwistJoint : public Joint {
 public:
  float swingLimit1 = 45;  // degrees
  float swingLimit2 = 45;
  float twistLimit = 30;

  void SetLimits(float swing1Degrees, float swing2Degrees, float twistDegrees);
  JointKind kind() const override { return JointKind::ConeTwist; }
};

}  // namespace engine
