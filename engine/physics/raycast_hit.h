#pragma once
// The result of a ray cast: where the ray struck, the surface normal there, how far along
// the ray, and which collider. `collider` is only valid until the collider is destroyed.
// The object a hit names (gameObject(), transform(), and so the tag to compare) is the
// struck collider's rigid body's object where the collider belongs to one, as a character's
// limbs and capsule all stand for the character; else the collider's own object.
#include "engine/runtime/math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class GameObject;

struct RaycastHit {
  Vec3 point;
  Vec3 normal;
  float distance = 0;
  Collider* collider = nullptr;

  // The body the struck collider belongs to, or nullptr.
  Rigidbody* rigidbody() const;
  // The object the hit names and its transform (the collider must be set).
  GameObject& gameObject() const;
  Transform& transform() const;
};

// Whether a query reports trigger colliders: as the project setting says, never, or always.
enum class QueryTriggers { UseGlobal, Ignore, Collide };

}  // namespace engine
