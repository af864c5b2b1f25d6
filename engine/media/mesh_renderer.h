#pragma once
// A renderer with a primitive shape for the desktop to draw: box, sphere, capsule, quad
// (or none), of `size` in the object's local units, scaled by its transform.
#include <string>

#include "engine/media/renderer.h"
#include "engine/runtime/enum_table.h"

namespace engine {

enum class MeshShape { None, Box, Sphere, Capsule, Quad };

const char* MeshShapeName(MeshShape k);

class MeshRenderer : public Renderer {
 public:
  MeshShape shape = MeshShape::Box;
  Vec3 size{1, 1, 1};
};

// Scene JSON: "none", "box", "sphere", "capsule" or "quad".

}  // namespace engine

ENGINE_ENUM(engine::MeshShape, "shape", {"none", engine::MeshShape::None}, {"box", engine::MeshShape::Box},
            {"sphere", engine::MeshShape::Sphere}, {"capsule", engine::MeshShape::Capsule},
            {"quad", engine::MeshShape::Quad})
