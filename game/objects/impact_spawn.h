#pragma once
// Places a short-lived impact effect where a collider touched: at the point of its bounding
// box nearest this object, facing from there toward this object (no rotation when this
// object lies inside those bounds). The effect goes after 2 seconds.
#include <memory>

#include "engine/physics/collider.h"
#include "engine/runtime/component.h"
#include "engine/runtime/template.h"

class ImpactSpawn : public engine::Component {
 public:
  static constexpr float EFFECT_LIFETIME = 2;

  std::shared_ptr<engine::Template> impact;

  void OnTriggerEntered(engine::Collider* other);
};
