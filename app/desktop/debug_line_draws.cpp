#include "app/desktop/debug_line_draws.h"

#include "engine/media/debug_lines.h"

namespace desktop {

void DebugLineDraws::Add(const engine::Engine& e, SceneView& out) {
  // Read only: a run that never drew a debug line has no service to ask.
  const engine::DebugLines* lines = e.FindService<engine::DebugLines>();
  if (!lines) return;
  for (const engine::DebugLines::Line& l : lines->lines()) {
    RibbonDraw r;
    r.points = {l.start, l.end};
    r.startWidth = r.endWidth = kWidth;
    r.startColor = r.endColor = l.color;
    out.ribbons.push_back(std::move(r));
  }
}

}  // namespace desktop
