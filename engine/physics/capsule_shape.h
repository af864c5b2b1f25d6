#pragma once
// Fills in a capsule's scaled dimensions: shared by CapsuleCollider and CharacterController.
#include "engine/physics/world_shape.h"

namespace engine {

void SetCapsuleDimensions(WorldShape& s, Vec3 scale, float radius, float height, int direction);

}  // namespace engine
