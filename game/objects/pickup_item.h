#pragma once
// A collectible with a signed count. While waiting it spins `rotateParent` about a world
// axis; once collected (Pickup, once only) its first active collider goes off and it either
// slides by `move` over 1 / moveSpeed seconds, ending exactly at the end, or is removed, or
// slides and then is removed.
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/math.h"
#include "engine/ui/text_label.h"

class PickupItem : public engine::Component {
 public:
  // ---- settings
  int count = 1;
  float rotationSpeed = 5;  // revolutions per second
  engine::Ref<engine::GameObject> rotateParent;
  engine::Vec3 rotationAxis{0, 1, 0};
  bool makeAxisLocal = false;
  bool moveOnPickup = false;
  engine::Vec3 move;
  float moveSpeed = 1;
  bool destroyOnPickup = false;
  engine::Ref<engine::TextLabel> countDisplay;

  // ---- state
  engine::Vec3 rotAxis;

  bool PickedUp() const { return pickedUp_; }
  int Count() const { return count; }
  // "+3" for 3, "-2" for -2 and "-0" for 0: only a positive count reads as a gain.
  static std::string CountText(int count);

  void Pickup();
  engine::Routine Move();

  void BeforeFirstFrame() override;
  void EveryFrame() override;

 private:
  bool pickedUp_ = false;
};
