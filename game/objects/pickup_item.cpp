/*
 * Runs a collectible from its waiting spin to its removal. EveryFrame turns rotateParent until
 * Pickup sets pickedUp_, the flag that stops the spin and makes later Pickup calls do nothing.
 * Pickup then hands over to the Move routine or destroys the object at once, so in the sliding
 * case Move does the destroying.
 */
#include "game/objects/pickup_item.h"

#include <cstdlib>

#include "engine/physics/collider.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/time.h"

std::string PickupItem::CountText(int n) {
  // Through long long: the absolute value of the lowest int does not fit an int.
  return (n > 0 ? "+" : "-") + std::to_string(std::llabs(static_cast<long long>(n)));
}

void PickupItem::BeforeFirstFrame() {
  pickedUp_ = false;
  if (countDisplay) countDisplay->SetText(CountText(count));
}

void PickupItem::EveryFrame() {
  if (pickedUp_ || !rotateParent) return;
  engine::Transform& spun = rotateParent->transform();
  rotAxis = rotationAxis.Normalized();
  if (makeAxisLocal) rotAxis = spun.InverseTransformDirection(rotAxis);
  // The product is this frame's turn in degrees: at 5 revolutions per second and a 0.02 s frame, 5
  // * 360 * 0.02 = 36.
  spun.RotateAroundWorldAxis(rotAxis, rotationSpeed * 360 * engine::Time::deltaTime());
}

void PickupItem::Pickup() {
  if (pickedUp_) return;
  // Set before any other work, so a repeated call can neither switch off a second collider nor
  // start a second slide.
  pickedUp_ = true;
  for (engine::Collider* c : gameObject().GetComponentsInChildren<engine::Collider>())
    if (c->enabled()) {
      c->SetEnabled(false);
      break;
    }
  if (moveOnPickup) {
    StartRoutine(Move());
    return;
  }
  if (destroyOnPickup) engine::Destroy(&gameObject());
}

engine::Routine PickupItem::Move() {
  engine::Transform& t = transform();
  engine::Vec3 start = t.position();
  engine::Vec3 end = start + move;
  float k = 0;
  t.SetPosition(start);
  for (;;) {
    co_await engine::NextFrame{};
    // k is the fraction of the way covered; with moveSpeed 1 and 0.25 s frames it reaches 1 on the
    // fourth frame. It only grows if moveSpeed is positive.
    k += engine::Time::deltaTime() * moveSpeed;
    if (k < 1) {
      t.SetPosition(start + (end - start) * k);
      continue;
    }
    t.SetPosition(end);
    if (destroyOnPickup) engine::Destroy(&gameObject());
    co_return;
  }
}

ENGINE_COMPONENT(PickupItem) {
  t.Field("count", &PickupItem::count)
      .Field("rotationSpeed", &PickupItem::rotationSpeed)
      .Field("rotateParent", &PickupItem::rotateParent)
      .Field("rotationAxis", &PickupItem::rotationAxis)
      .Field("makeAxisLocal", &PickupItem::makeAxisLocal)
      .Field("moveOnPickup", &PickupItem::moveOnPickup)
      .Field("move", &PickupItem::move)
      .Field("moveSpeed", &PickupItem::moveSpeed)
      .Field("destroyOnPickup", &PickupItem::destroyOnPickup)
      .Field("countDisplay", &PickupItem::countDisplay)
      .Op("Pickup", &PickupItem::Pickup);
}
