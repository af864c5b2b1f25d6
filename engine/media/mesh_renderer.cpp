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

bool FieldCodec<ShapeKind>::Decode(const nlohmann::json& j, ShapeKind& out, LoadContext&, std::string& err) {
  if (!j.is_string()) return detail::Fail(err, "a shape name", j);
  const std::string s = j.get<std::string>();
  for (ShapeKind k : {ShapeKind::None, ShapeKind::Box, ShapeKind::Sphere, ShapeKind::Capsule, ShapeKind::Quad})
    if (s == ShapeKindName(k)) {
      out = k;
      return true;
    }
  err = "unknown shape '" + s + "' (expected none, box, sphere, capsule or quad)";
  return false;
}

}  // namespace engine
