#pragma once
// Debug lines: segments that code asks to be drawn for a while (ray probes and the like).
// Guarantees: a line stays listed from the frame it is added until `duration` seconds of
// game time have passed (at least until the end of the frame it was added in, so a
// zero-duration line is drawn once); the desktop draws what is listed, headless runs count.
#include <vector>

#include "engine/runtime/engine.h"
#include "engine/runtime/math.h"

namespace engine {

class DebugLines : public EngineService {
 public:
  struct Line {
    Vec3 start, end;
    Color color;
    double until = 0;  // game time it expires at
    long addedFrame = 0;
  };

  static DebugLines& Get();
  static void DrawLine(Vec3 start, Vec3 end, Color color = {1, 1, 1, 1}, float duration = 0);
  static void DrawRay(Vec3 start, Vec3 dir, Color color = {1, 1, 1, 1}, float duration = 0) {
    DrawLine(start, start + dir, color, duration);
  }

  const std::vector<Line>& lines() const { return lines_; }
  long added() const { return added_; }

  // Drops the lines whose time is up, except those added this frame (not drawn yet).
  void Prune();
  void EndOfFrame() override { Prune(); }

 private:
  std::vector<Line> lines_;
  long added_ = 0;
};

}  // namespace engine
