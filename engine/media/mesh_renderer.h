#pragma once
// A renderer with a primitive shape for the desktop to draw: box, sphere, capsule, quad
// (or none), of `size` in the object's local units, scaled by its transform.
#include <string>

#include "engine/media/renderer.h"
#include "engine/runtime/field_codec.h"

namespace engine {

enum class ShapeKind { None, Box, Sphere, Capsule, Quad };

const char* ShapeKindName(ShapeKind k);

class MeshRenderer : public Renderer {
 public:
  ShapeKind shape = ShapeKind::Box;
  Vec3 size{1, 1, 1};
};

// Scene JSON: "none", "box", "sphere", "capsule" or "quad".
template <>
struct FieldCodec<ShapeKind> {
  static const char* Name() { return "shape"; }
  static bool Decode(const nlohmann::json& j, ShapeKind& out, LoadContext&, std::string& err);
};

}  // namespace engine
