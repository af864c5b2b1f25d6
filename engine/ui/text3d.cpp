/*
 * Registers the world label with the shared text settings and its character size.
 */
#include "engine/ui/text3d.h"

namespace engine {

ENGINE_COMPONENT(Text3D) { Text3D::Register(t); }

}  // namespace engine
