#pragma once
// A looping materialise effect: each pass replays the particle system found on the object or
// below it and drives the float "_cutoff" of the object's own renderer (its material
// instance, so other objects sharing the material keep theirs) through `fadeIn` over the
// pass's progress 0..1. A pass lasts `spawnEffectTime`, then holds for `pause`, then starts
// again. A pass of no length reads as finished (progress 1) rather than dividing by zero.
#include "engine/media/particle_system.h"
#include "engine/media/renderer.h"
#include "engine/runtime/component.h"
#include "engine/runtime/curve.h"

class SpawnEffect : public engine::Component {
 public:
  // ---- settings
  float spawnEffectTime = 2;
  float pause = 1;
  engine::Curve fadeIn;

  // ---- state
  engine::ParticleSystem* ps = nullptr;
  float timer = 0;
  engine::Renderer* _renderer = nullptr;
  int shaderProperty = 0;

  // Progress through the current pass, 0..1.
  float Progress() const;

  void BeforeFirstFrame() override;
  void EveryFrame() override;
};
