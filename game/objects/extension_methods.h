#pragma once
// The clamped sideways move the runner's slide uses.
#include "engine/runtime/game_object.h"
#include "engine/runtime/math.h"

class ExtensionMethods {
 public:
  // Adds `move` to the object's world x, then clamps x with Limit; y and z stay.
  static void SlideXWithLimit(engine::GameObject& t, float move, engine::Vec2 limit);
  // limit.x when it lies above num, else limit.y when it lies below, else num; tested in
  // that order, so a reversed pair answers its lower bound.
  static float Limit(engine::Vec2 vec, float num);
};
