#pragma once
// Debug lines the game asked for (ray probes and the like) as thin bands in the 3D view, for
// as long as the engine keeps them listed.
#include "app/desktop/scene_view.h"

namespace engine {
class Engine;
}

namespace desktop {

class DebugLineDraws {
 public:
  static constexpr float kWidth = 0.04f;  // world units
  static void Add(const engine::Engine& e, SceneView& out);
};

}  // namespace desktop
