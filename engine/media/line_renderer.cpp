#include "engine/media/line_renderer.h"

#include <stdexcept>
#include <string>

#include "engine/runtime/game_object.h"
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
      .Field("loop", &LineRenderer::loop);
}

namespace {
[[noreturn]] void OutOfRange(const LineRenderer& l, int i) {
  throw std::out_of_range("LineRenderer on '" + l.name() + "': point " + std::to_string(i) +
                          " outside 0.." + std::to_string(l.positionCount() - 1));
}
}  // namespace

void LineRenderer::SetPositionCount(int n) { positions.resize(static_cast<size_t>(n < 0 ? 0 : n)); }

void LineRenderer::SetPosition(int i, Vec3 p) {
  if (i < 0 || i >= positionCount()) OutOfRange(*this, i);
  positions[static_cast<size_t>(i)] = p;
}

Vec3 LineRenderer::GetPosition(int i) const {
  if (i < 0 || i >= positionCount()) OutOfRange(*this, i);
  return positions[static_cast<size_t>(i)];
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<Vec3> out;
  out.reserve(positions.size());
  for (Vec3 p : positions) out.push_back(transform().TransformPoint(p));
  return out;
}

}  // namespace engine
