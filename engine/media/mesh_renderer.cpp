#include "engine/media/mesh_renderer.h"

#include "engine/runtime/type_registry.h"

namespace engine {

ENGINE_COMPONENT(MeshRenderer) {
  t.Base<Renderer>().Field("shape", &MeshRenderer::shape).Field("size", &MeshRenderer::size);
}

const char* ShapeKindName(ShapeKind k) {
  switch (k) {
    case ShapeKind::Box: return "box";
    case ShapeKind::Sphere: return "sphere";
    case ShapeKind::Capsule: return "capsule";
    case ShapeKind::Quad: return "quad";
    default: return "none";
  }
}

}  // namespace engine
