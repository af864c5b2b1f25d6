/*
 * Both object lookups go through the struck collider; rigidbody() alone answers nullptr for an
 * empty hit, while gameObject() and transform() dereference the collider unchecked.
 */
#include "engine/physics/raycast_hit.h"

#include "engine/physics/collider.h"
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

GameObject& RaycastHit::gameObject() const { return collider->bodyObject(); }

Transform& RaycastHit::transform() const { return gameObject().transform(); }

}  // namespace engine
