/*
 * Registers the screen label with the shared text settings and its outline.
 */
#include "engine/ui/text.h"

namespace engine {

ENGINE_COMPONENT(Text) { Text::Register(t); }

}  // namespace engine
