/*
 * Combines the enabled opacity groups on an object and its ancestors into one alpha and one
 * interactive flag. UI::ClickByName uses the flag to refuse clicks under a non-interactive group.
 */
#include "engine/ui/opacity_group.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/type_registry.h"

namespace engine {

ENGINE_COMPONENT(OpacityGroup) {
  t.Field("alpha", &OpacityGroup::alpha)
      .Field("interactable", &OpacityGroup::interactable)
      .Field("blocksRaycasts", &OpacityGroup::blocksRaycasts)
      .Op("SetAlpha", &OpacityGroup::SetAlpha);
}

void OpacityGroup::SetAlpha(float a) { alpha = Clamp01(a); }

float OpacityGroup::EffectiveAlpha(const GameObject& obj) {
  float a = 1;
  for (const GameObject* o = &obj; o; o = o->parentObject())
    for (OpacityGroup* g : o->GetComponents<OpacityGroup>())
      if (g->enabled()) a *= Clamp01(g->alpha);
  return a;
}

bool OpacityGroup::EffectiveInteractable(const GameObject& obj) {
  for (const GameObject* o = &obj; o; o = o->parentObject())
    for (OpacityGroup* g : o->GetComponents<OpacityGroup>())
      if (g->enabled() && !g->interactable) return false;
  return true;
}

}  // namespace engine
