/*
 * Holds the points of a polyline and gives them out in world space. Single point reads and writes
 * both pass through InRange, which turns a bad index into a logged error instead of an access
 * outside the vector.
 */
#include "engine/media/line_renderer.h"

#include <string>

#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/type_registry.h"

namespace engine {

ENGINE_COMPONENT(LineRenderer) {
  t.Field("positions", &LineRenderer::positions)
      .Field("startWidth", &LineRenderer::startWidth)
      .Field("endWidth", &LineRenderer::endWidth)
      .Field("widthMultiplier", &LineRenderer::widthMultiplier)
      .Field("startColor", &LineRenderer::startColor)
      .Field("endColor", &LineRenderer::endColor)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop)
      .Field("dotted", &LineRenderer::dotted);
}

// The frame of the last report is remembered, so a loop over bad indices logs only the first one
// in each frame. That field is mutable because GetPosition, a const method, gets here too.
bool LineRenderer::InRange(int i) const {
  if (i >= 0 && i < positionCount()) return true;
  long frame = Engine::Current().time().frameCount;
  if (frame != lastErrorFrame_) {
    lastErrorFrame_ = frame;
    Log::Error("LineRenderer on '" + name() + "': point " + std::to_string(i) + " outside the " +
               std::to_string(positionCount()) + " points of the line");
  }
  return false;
}

// Shrinking drops points from the end; growing keeps the existing ones and appends.
void LineRenderer::SetPositionCount(int n) { positions.resize(static_cast<size_t>(n < 0 ? 0 : n)); }

void LineRenderer::SetPosition(int i, Vec3 p) {
  if (InRange(i)) positions[static_cast<size_t>(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
  return InRange(i) ? positions[static_cast<size_t>(i)] : Vec3{};
}

// The result is a copy, and local points are transformed anew on each call, so it reflects the
// object's pose at that moment only.
std::vector<Vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<Vec3> out;
  out.reserve(positions.size());
  for (Vec3 p : positions) out.push_back(transform().TransformPoint(p));
  return out;
}

}  // namespace engine
