/*
 * Treats objects that enter the trigger as pickups: it filters them by tag, works out an amount,
 * traces it and raises an event. The amount is either the fixed increasePerItem or the item's own
 * count. destroyOtherOnPickup decides which of the two events is raised, so a listener has to be
 * bound to the matching one.
 */
#include "game/objects/on_trigger_pickup_item.h"

#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "game/objects/pickup_item.h"

void OnTriggerPickupItem::OnTriggerContact(engine::Collider& other) {
  engine::GameObject& item = other.gameObject();
  if (requireTag && !item.CompareTag(itemTag)) return;
  engine::Engine& e = engine::Engine::Current();
  if (pickupParticle)
    if (engine::GameObject* fx = e.Instantiate(*pickupParticle, item.transform().position(), engine::Quat::Identity()))
      e.Destroy(fx, EFFECT_LIFETIME);
  int amount = 0;
  if (ignoreOtherPickupItem) {
    amount = increasePerItem;
  } else if (PickupItem* p = item.GetComponent<PickupItem>()) {
    // An item that is not destroyed can enter the trigger again; this check makes it count once.
    if (p->PickedUp()) return;
    p->Pickup();
    amount = p->Count();
  } else {
    // Only logged: the amount stays 0, and the object is still traced and then destroyed or passed
    // on.
    engine::Log::Error(item.name() + " is missing PickupItem!");
  }
  e.trace().Emit("pickup", [&](nlohmann::json& j) {
    j["item"] = item.name();
    j["amount"] = amount;
  });
  if (destroyOtherOnPickup) {
    e.Destroy(&item);
    // Carries the amount alone, since the item has just been given up for destruction; the other
    // event also hands over the item, which stays in the scene.
    OnItemPickupAndDestroy.Invoke(amount);
  } else {
    OnItemPickup.Invoke(amount, &item);
  }
}

ENGINE_COMPONENT(OnTriggerPickupItem) {
  t.Field("pickupParticle", &OnTriggerPickupItem::pickupParticle)
      .Field("destroyOtherOnPickup", &OnTriggerPickupItem::destroyOtherOnPickup)
      .Field("ignoreOtherPickupItem", &OnTriggerPickupItem::ignoreOtherPickupItem)
      .Field("increasePerItem", &OnTriggerPickupItem::increasePerItem)
      .Field("requireTag", &OnTriggerPickupItem::requireTag)
      .Field("itemTag", &OnTriggerPickupItem::itemTag)
      .Field("OnItemPickupAndDestroy", &OnTriggerPickupItem::OnItemPickupAndDestroy)
      .Field("OnItemPickup", &OnTriggerPickupItem::OnItemPickup);
}
