/*
 * Passes every OnAnimatorIK call on to `target`, and drops it when no target is set.
 */
#include "game/grapple/ik_helper.h"

#include "engine/runtime/type_registry.h"
#include "game/grapple/grapple_shooter.h"

void IKHelper::OnAnimatorIK(int layer) {
  if (GrappleShooter* g = target.get()) g->OnAnimatorIK(layer);
}

ENGINE_COMPONENT(IKHelper) { t.Field("target", &IKHelper::target); }
