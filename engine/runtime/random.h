#pragma once
// The engine's random source: seeded once per run so that a headless run repeats exactly.
#include <cstdint>
#include <random>

namespace engine {

class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 1) : gen_(seed) {}
  void Seed(uint64_t seed) { gen_.seed(seed); }
  // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Float in [min, max].
  float Range(float min, float max);
  float Value() { return Range(0.f, 1.f); }

 private:
  std::mt19937_64 gen_;
};

class Random {
 public:
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float min, float max);
  static float Value();
};

}  // namespace engine
