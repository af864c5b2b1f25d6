/*
 * Computes how opaque and how interactive an object is from the enabled groups on it and its
 * ancestors. Both queries walk from the object up to the root each time and cache nothing, so a
 * changed setting or parent counts at the next call.
 */
#include "engine/ui/canvas_group.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/type_registry.h"

namespace engine {

ENGINE_COMPONENT(CanvasGroup) {
  t.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Op("SetAlpha", &CanvasGroup::SetAlpha);
}

void CanvasGroup::SetAlpha(float a) { alpha = Clamp01(a); }

float CanvasGroup::EffectiveAlpha(const GameObject& obj) {
  float a = 1;
  for (const GameObject* o = &obj; o; o = o->parentObject())
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
      if (g->enabled()) a *= Clamp01(g->alpha);
  return a;
}

bool CanvasGroup::EffectiveInteractable(const GameObject& obj) {
  for (const GameObject* o = &obj; o; o = o->parentObject())
    for (CanvasGroup* g : o->GetComponents<CanvasGroup>())
      if (g->enabled() && !g->interactable) return false;
  return true;
}

}  // namespace engine
