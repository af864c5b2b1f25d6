/*
 * Records each haptic by kind in a capped list and emits a trace event for it.
 */
#include "engine/media/haptics.h"

#include <algorithm>

namespace engine {

Haptics& Haptics::Get() { return Engine::Current().Service<Haptics>(); }

void Haptics::Play(const char* kind) {
  Engine& e = Engine::Current();
  Haptics& h = e.Service<Haptics>();
  // Making room before the append keeps the list from ever exceeding kMax.
  if (h.played_.size() >= kMax) h.played_.erase(h.played_.begin());
  h.played_.emplace_back(kind);
  e.trace().Emit("haptic", [&](nlohmann::json& j) { j["kind"] = kind; });
}

// Counts only what the list still holds, so entries dropped at the cap no longer count.
int Haptics::count(const std::string& kind) const {
  return static_cast<int>(std::count(played_.begin(), played_.end(), kind));
}

}  // namespace engine
