/*
 * Registers the delayed hide as a named operation that a scene binding can start.
 */
#include "ui/tips_show.h"

#include "engine/runtime/game_object.h"
#include "engine/runtime/type_registry.h"

ENGINE_COMPONENT(TipsShow) { t.Op("waitHideTips", &TipsShow::StartHide); }

engine::Routine TipsShow::waitHideTips() {
  co_await engine::Seconds{HIDE_AFTER};
  gameObject().SetActive(false);
}
