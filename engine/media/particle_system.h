#pragma once
// Particle effect stand-in: plays for `duration` seconds of game time (or until stopped when
// looping). Playing on awake starts it each time its object becomes active while it is not
// already playing, so an effect shown again plays again. A distortion effect is drawn as a
// ripple bending the picture behind it rather than as pieces.
#include "engine/runtime/component.h"
#include "engine/runtime/math.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  // ---- settings
  float duration = 5;
  bool loop = true;
  bool playOnAwake = true;
  Color startColor{1, 1, 1, 1};
  float startSize = 1;
  float emissionRate = 10;
  bool distortion = false;

  void Play();
  void Stop();
  void Clear() {}
  bool isPlaying() const;
  // Seconds into the current cycle.
  float time() const;
  int playCount() const { return playCount_; }

  void OnEnable() override;

 private:
  bool playing_ = false;
  double started_ = 0;
  int playCount_ = 0;
};

}  // namespace engine
