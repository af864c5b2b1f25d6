/*
 * Turns 64-bit generator output into ints and floats; the static calls draw from the current
 * engine's one source, so an added draw shifts the results that follow.
 */
#include "engine/runtime/random.h"

#include "engine/runtime/engine.h"

namespace engine {

int RandomSource::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Explicit arithmetic, not std::uniform_int_distribution, so results match across libraries.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Cuts off the uneven tail so that each remainder is equally likely: for span 10 the limit ends
  // in 610, and the top six values are drawn again.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t v;
  do v = gen_();
  while (v >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(v % span));
}

float RandomSource::Range(float min, float max) {
  // The top 53 bits scaled by 2^-53 give a double in [0, 1); rounding to float can still yield
  // max.
  double u = static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740992.0);
  return static_cast<float>(min + (max - min) * u);
}

int Random::Range(int a, int b) { return Engine::Current().random().Range(a, b); }
float Random::Range(float a, float b) { return Engine::Current().random().Range(a, b); }
float Random::Value() { return Engine::Current().random().Value(); }

}  // namespace engine
