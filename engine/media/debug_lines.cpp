/*
 * Keeps timed line segments in a service of the running engine: DrawLine stamps each with its
 * expiry and frame, and Prune removes it by both.
 */
#include "engine/media/debug_lines.h"

#include <algorithm>

namespace engine {

DebugLines& DebugLines::Get() { return Engine::Current().Service<DebugLines>(); }

void DebugLines::DrawLine(Vec3 start, Vec3 end, Color color, float duration) {
  Engine& e = Engine::Current();
  DebugLines& d = e.Service<DebugLines>();
  // A negative duration counts as 0; at game time 5 a duration of 2 expires at 7.
  d.lines_.push_back({start, end, color, e.time().time + std::max(0.f, duration), e.time().frameCount});
  ++d.added_;
}

void DebugLines::Prune() {
  Engine& e = Engine::Current();
  const double now = e.time().time;
  const long frame = e.time().frameCount;
  std::erase_if(lines_, [&](const Line& l) { return l.addedFrame < frame && l.until <= now; });
}

}  // namespace engine
