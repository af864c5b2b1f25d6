#pragma once
// A bomb: Explode kills every enemy with a collider in its sphere (each once, in the order
// the colliders are found), leaves an explosion effect for 2 seconds and removes itself.
// Other bombs and keys in the sphere are left alone. The sound plays on the grapple
// controller's source because the bomb's own object is about to go.
#include <memory>

#include "engine/media/audio_clip.h"
#include "engine/runtime/component.h"
#include "engine/runtime/math.h"
#include "engine/runtime/template.h"

class Bomb : public engine::Component {
 public:
  static constexpr float EFFECT_LIFETIME = 2;

  // ---- settings
  engine::LayerMask affectedLayers;
  float explosionForce = 25;
  float explosionRadius = 2;
  std::shared_ptr<engine::Template> explosionPrefab;
  std::shared_ptr<engine::AudioClip> bombClip;

  void Explode();

 private:
  bool exploded_ = false;
};
