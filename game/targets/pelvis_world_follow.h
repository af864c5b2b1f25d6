#pragma once
// Keeps this object abreast of a ragdoll's pelvis along world x, every frame:
// x := pelvis x + offset.x; y and z keep their own place shifted by offset.y and offset.z.
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/math.h"

class PelvisWorldFollow : public engine::Component {
 public:
  engine::Ref<engine::GameObject> pelvis;
  engine::Vec3 offset;

  void EveryFrame() override;
};
