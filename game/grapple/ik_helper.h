#pragma once
// Sits on the object that carries the character's animator and hands that animator's
// inverse-kinematics pass to the grapple controller, which sets the left hand's goal.
#include "engine/runtime/component.h"
#include "engine/runtime/object.h"

class GrappleShooter;

class IKHelper : public engine::Component {
 public:
  engine::Ref<GrappleShooter> target;

  void OnAnimatorIK(int layer) override;
};
