/*
 * Registers the shape and size fields on top of Renderer's own, and turns a MeshShape into its
 * scene JSON name.
 */
#include "engine/media/mesh_renderer.h"

#include "engine/runtime/type_registry.h"

namespace engine {

ENGINE_COMPONENT(MeshRenderer) {
  t.Base<Renderer>().Field("shape", &MeshRenderer::shape).Field("size", &MeshRenderer::size);
}

const char* MeshShapeName(MeshShape k) {
  switch (k) {
    case MeshShape::Box: return "box";
    case MeshShape::Sphere: return "sphere";
    case MeshShape::Capsule: return "capsule";
    case MeshShape::Quad: return "quad";
    // None and values outside the enum both end here.
    default: return "none";
  }
}

}  // namespace engine
