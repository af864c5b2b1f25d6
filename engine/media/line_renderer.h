#pragma once
// A polyline drawn through its points (world space unless useWorldSpace is off, then in the
// object's local space). Point access outside 0..positionCount-1 is logged as an error (at
// most once per frame per line) and changes nothing; a read answers the zero vector. Callers
// such as a running throw therefore carry on, with the mistake in the log.
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/math.h"

namespace engine {

class LineRenderer : public Component {
 public:
  // ---- settings
  std::vector<Vec3> positions;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  float widthMultiplier = 1;
  Color startColor{1, 1, 1, 1};
  Color endColor{1, 1, 1, 1};
  bool useWorldSpace = true;
  bool loop = false;
  bool dotted = false;  // drawn as a row of dots (an aim guide) rather than a solid band

  int positionCount() const { return static_cast<int>(positions.size()); }
  // A negative count is taken as 0. New points are at the origin.
  void SetPositionCount(int n);
  void SetPosition(int i, Vec3 p);
  Vec3 GetPosition(int i) const;
  void SetPositions(const std::vector<Vec3>& ps) { positions = ps; }
  void SetWidth(float w) { startWidth = endWidth = w; }
  void SetColor(Color c) { startColor = endColor = c; }
  // The points in world space, whatever useWorldSpace says.
  std::vector<Vec3> WorldPositions() const;

 private:
  bool InRange(int i) const;
  mutable long lastErrorFrame_ = -1;
};

}  // namespace engine
