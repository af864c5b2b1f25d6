/*
 * Turns a trigger contact of the grapple tip into a single effect. The three lookups are made up
 * front, and the first match acts and ends the call, so a bomb or key that sits on an enemy's body
 * is passed over in favour of the enemy.
 */
#include "game/targets/punch.h"

#include "engine/runtime/engine.h"
#include "engine/runtime/type_registry.h"
#include "game/grapple/grapple_shooter.h"
#include "game/targets/bomb.h"
#include "game/targets/enemy.h"
#include "game/targets/key.h"

void Punch::OnTriggerContact(engine::Collider& other) {
  engine::GameObject& hit = other.gameObject();
  Enemy* enemy = hit.GetComponentInParent<Enemy>();
  Bomb* bomb = hit.GetComponent<Bomb>();
  Key* key = hit.GetComponentInParent<Key>();
  const engine::Vec3 tip = transform().position();
  if (enemy) {
    // A dead enemy still takes this branch: Kill returns at once, but the flash shows again.
    enemy->Kill(tip, punchForce, PUNCH_RADIUS);
    GrappleShooter* shooter = GrappleShooter::Instance();
    if (shooter && shooter->PunchDistortion()) {
      engine::Engine& e = engine::Engine::Current();
      if (engine::GameObject* flash =
              e.Instantiate(*shooter->PunchDistortion(), other.ClosestPointOnBounds(tip), engine::Quat::Identity()))
        e.Destroy(flash, FLASH_LIFETIME);
    }
    return;
  }
  if (bomb) {
    bomb->Explode();
    return;
  }
  // With no attach target set, the key stays where it lies.
  if (key && attachTarget) key->Pickup(attachTarget.get());
}

ENGINE_COMPONENT(Punch) {
  t.Field("punchForce", &Punch::punchForce).Field("attachTarget", &Punch::attachTarget);
}
