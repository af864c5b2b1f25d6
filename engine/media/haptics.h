#pragma once
// Haptic feedback. Each one played is traced as "haptic" {kind: "light"|"medium"|"success"}
// and counted in the running engine's record.
#include <string>
#include <vector>

#include "engine/runtime/engine.h"

namespace engine {

class Haptics : public EngineService {
 public:
  static void LightImpact() { Play("light"); }
  static void MediumImpact() { Play("medium"); }
  static void Success() { Play("success"); }

  static Haptics& Get();
  // Played so far in this engine, oldest first (the latest kMax).
  const std::vector<std::string>& played() const { return played_; }
  int count(const std::string& kind) const;
  // Enough for any test or overlay to read back; small, so a long session stays flat.
  static constexpr size_t kMax = 256;

 private:
  static void Play(const char* kind);
  std::vector<std::string> played_;
};

}  // namespace engine
