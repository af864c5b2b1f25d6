/*
 * Stores new hinge limits before Touch has the constraint made again with them.
 */
#include "engine/physics/hinge_joint.h"

namespace engine {

void HingeJoint::SetLimits(bool use, float minDegrees, float maxDegrees) {
  useLimits = use;
  minAngle = minDegrees;
  maxAngle = maxDegrees;
  Touch();
}

}  // namespace engine
