/*
 * Shifts an object sideways and holds it between two limits, where x is the lower bound and y the
 * upper.
 */
#include "game/objects/extension_methods.h"

void ExtensionMethods::SlideXWithLimit(engine::GameObject& t, float move, engine::Vec2 limit) {
  engine::Vec3 p = t.transform().position();
  p.x = Limit(limit, p.x + move);
  t.transform().SetPosition(p);
}

float ExtensionMethods::Limit(engine::Vec2 vec, float num) {
  if (vec.x > num) return vec.x;
  if (vec.y < num) return vec.y;
  return num;
}
