#pragma once
// A wall with a whole version and a shattered one. The fragments' world positions are
// recorded before the first frame, so putting the wall back together (UnfragObject) returns
// every fragment to where it started; rotations and velocities are not restored.
// Explode pushes every fragment, for one physics step, away from the wall's own position.
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/math.h"

class FraggedObject : public engine::Component {
 public:
  // ---- settings
  bool startFragged = false;
  std::vector<engine::Ref<engine::GameObject>> nonFraggedObjects;
  std::vector<engine::Ref<engine::GameObject>> fraggedObjects;

  // ---- state
  std::vector<engine::Vec3> fraggedOriginalPositions;

  bool IsFragged() const { return fragged_; }
  void FragObject();
  void UnfragObject();
  void Explode(float force, engine::Vec3 point);

  void BeforeFirstFrame() override;

 private:
  void SetFragged(bool announce);
  bool fragged_ = false;
};
