#pragma once

namespace engine {

enum class ShapeKind { Box, Sphere, Capsule };

}  // namespace engine
