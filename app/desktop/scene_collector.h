#pragma once
// Reads the engine's scene into a SceneView: the main camera, the mesh renderers that camera
// sees (active, enabled, layer in its culling mask), line renderers, 3D text and the
// particle effects that are playing. Reads only and keeps nothing between frames, so the
// same engine state always gives the same view.
// Particle bursts are made up from the effect's settings and its time: positions come from
// a hash of the effect and particle index, so a burst looks the same on every run.
// A mesh renderer on an object with solid colliders draws those colliders' shapes (so a rig
// of capsule and sphere limbs needs no meshes of its own); otherwise its own shape.
#include "app/desktop/scene_view.h"

namespace engine {
class Camera;
class Engine;
class ParticleSystem;
}

namespace desktop {

class SceneCollector {
 public:
  static void Collect(engine::Engine& engine, SceneView& out);
  // The same as seen by `camera` (a copy camera rendering into a texture, say).
  static void Collect(engine::Engine& engine, const engine::Camera* camera, SceneView& out);
  // The particles of one playing effect at its current time.
  static void AddBurst(const engine::ParticleSystem& effect, std::vector<ParticleDraw>& out);
  // A playing distortion effect as a ripple.
  static void AddRipple(const engine::ParticleSystem& effect, std::vector<RippleDraw>& out);
};

}  // namespace desktop
