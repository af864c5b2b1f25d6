/*
 * Runs a timer from 0 to spawnEffectTime + pause and over again, writing the curve's value for the
 * current progress to the material every frame. The particles restart on the frame the timer
 * wraps.
 */
#include "game/objects/spawn_effect.h"

#include "engine/media/shader.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/time.h"
#include "engine/runtime/type_registry.h"

float SpawnEffect::Progress() const {
  if (!(spawnEffectTime > 0)) return 1;
  return engine::Clamp01(timer / spawnEffectTime);
}

void SpawnEffect::BeforeFirstFrame() {
  shaderProperty = engine::Shader::PropertyId("_cutoff");
  _renderer = gameObject().GetComponent<engine::Renderer>();
  ps = gameObject().GetComponentInChildren<engine::ParticleSystem>();
  if (ps) {
    // Set before Play so that the particles last as long as the fade.
    ps->duration = spawnEffectTime;
    ps->Play();
  }
}

void SpawnEffect::EveryFrame() {
  // With 2 and 1 seconds, progress reaches 1 at 2 and the clamp in Progress holds it there until
  // 3.
  if (timer < spawnEffectTime + pause) {
    timer += engine::Time::deltaTime();
  } else {
    if (ps) ps->Play();
    timer = 0;
  }
  if (_renderer) _renderer->material().SetFloat(shaderProperty, fadeIn.Evaluate(Progress()));
}

ENGINE_COMPONENT(SpawnEffect) {
  t.Field("spawnEffectTime", &SpawnEffect::spawnEffectTime)
      .Field("pause", &SpawnEffect::pause)
      .Field("fadeIn", &SpawnEffect::fadeIn)
      .Field("timer", &SpawnEffect::timer);
}
