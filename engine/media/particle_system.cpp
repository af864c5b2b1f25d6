/*
 * Runs an effect purely from the game clock: Play() stamps the start time, and isPlaying() and
 * time() are worked out from it on demand, so nothing is updated per frame.
 */
#include "engine/media/particle_system.h"

#include <cmath>

#include "engine/runtime/engine.h"
#include "engine/runtime/type_registry.h"

namespace engine {

ENGINE_COMPONENT(ParticleSystem) {
  t.Field("duration", &ParticleSystem::duration)
      .Field("loop", &ParticleSystem::loop)
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("distortion", &ParticleSystem::distortion)
      .Op("Play", &ParticleSystem::Play)
      .Op("Stop", &ParticleSystem::Stop);
}

namespace {
double Now() { return Engine::Current().time().time; }
}  // namespace

void ParticleSystem::Play() {
  playing_ = true;
  started_ = Now();
  ++playCount_;
}

void ParticleSystem::Stop() { playing_ = false; }

bool ParticleSystem::isPlaying() const {
  if (!playing_) return false;
  // playing_ stays true after a one-shot runs out; the clock decides. Started at 10 with duration
  // 5, it has ended at 15.
  return loop || Now() < started_ + duration;
}

float ParticleSystem::time() const {
  if (!isPlaying()) return 0;
  double into = Now() - started_;
  // Looping with duration 5, 12 seconds in gives 2. A zero duration skips fmod, which would yield
  // NaN.
  if (loop && duration > 0) into = std::fmod(into, static_cast<double>(duration));
  return static_cast<float>(into);
}

void ParticleSystem::OnEnable() {
  if (playOnAwake && !isPlaying()) Play();
}

}  // namespace engine
