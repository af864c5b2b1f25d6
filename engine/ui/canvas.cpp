/*
 * Registers the canvas component and exposes its sorting order as a setting.
 */
#include "engine/ui/canvas.h"

#include "engine/runtime/type_registry.h"

namespace engine {

ENGINE_COMPONENT(Canvas) { t.Field("sortingOrder", &Canvas::sortingOrder); }

}  // namespace engine
