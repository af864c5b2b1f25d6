#pragma once
// The result of a ray cast: where the ray struck, the surface normal there, how far along
// the ray, and which collider. `collider` is only valid until the collider is destroyed.
#include "engine/runtime/math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;

  // The body the struck collider belongs to, or nullptr.
  Rigidbody* rigidbody() const;
  // The struck collider's transform (the collider must be set).
  Transform& transform() const;
};

// Whether a query reports trigger colliders: as the project setting says, never, or always.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

}  // namespace engine
