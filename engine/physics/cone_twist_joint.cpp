/*
 * Stores the three limits as given, in degrees, then calls Touch() once for all.
 */
#include "engine/physics/cone_twist_joint.h"

namespace engine {

void ConeTwistJoint::SetLimits(float swing1Degrees, float swing2Degrees, float twistDegrees) {
  swingLimit1 = swing1Degrees;
  swingLimit2 = swing2Degrees;
  twistLimit = twistDegrees;
  Touch();
}

}  // namespace engine
