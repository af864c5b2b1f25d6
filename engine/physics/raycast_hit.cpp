#include "engine/physics/raycast_hit.h"

#include "engine/physics/collider.h"
#include "engine/runtime/component.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

Transform& RaycastHit::transform() const { return collider->transform(); }

}  // namespace engine
