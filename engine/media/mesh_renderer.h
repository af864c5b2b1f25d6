#pragma once
// A renderer with a primitive shape for the desktop to draw: box, sphere, capsule, quad
// (or none), of `size` in the object's local units, scaled by its transform.
#include <string>

#include "engine/media/renderer.h"
#include "engine/runtime/enum_table.h"

namespace engine {

enum class ShapeKind { None, Box, Sphere, Capsule, Quad };

const char* ShapeKindName(ShapeKind k);

class MeshRenderer : public Renderer {
 public:
  ShapeKind shape = ShapeKind::Box;
  Vec3 size{1, 1, 1};
};

// Scene JSON: "none", "box", "sphere", "capsule" or "quad".

}  // namespace engine

ENGINE_ENUM(engine::ShapeKind, "shape", {"none", engine::ShapeKind::None}, {"box", engine::ShapeKind::Box},
            {"sphere", engine::ShapeKind::Sphere}, {"capsule", engine::ShapeKind::Capsule},
            {"quad", engine::ShapeKind::Quad})
