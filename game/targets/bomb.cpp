#include "game/targets/bomb.h"

#include <string>
#include <vector>

#include "engine/media/haptics.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/type_registry.h"
#include "game/grapple/grapple_shooter.h"
#include "game/targets/enemy.h"

void Bomb::Explode() {
  // The punch can touch a second collider of the same bomb in the step it explodes; the
  // object only goes at the end of the frame, so the second touch must not explode it again.
  if (exploded_) return;
  exploded_ = true;
  GrappleShooter* shooter = GrappleShooter::Instance();
  if (shooter && shooter->source && bombClip) shooter->source->PlayOnce(bombClip);
  engine::Haptics::LightImpact();
  const engine::Vec3 at = transform().position();
  std::vector<std::string> victims;
  for (engine::Collider* c : engine::Physics::OverlapSphere(at, explosionRadius, affectedLayers)) {
    Enemy* enemy = c->gameObject().GetComponentInParent<Enemy>();
    if (!enemy) continue;
    if (!enemy->IsDead()) victims.push_back(enemy->gameObject().name());
    enemy->Kill(at, explosionForce, explosionRadius);
  }
  engine::Engine& e = engine::Engine::Current();
  e.trace().Emit("explosion", [&](nlohmann::json& ev) {
    ev["bomb"] = gameObject().name();
    ev["victims"] = victims;
  });
  if (explosionPrefab)
    if (engine::GameObject* fx = e.Instantiate(*explosionPrefab, at, engine::Quat::Identity()))
      e.Destroy(fx, EFFECT_LIFETIME);
  e.Destroy(&gameObject());
}

ENGINE_COMPONENT(Bomb) {
  t.Field("affectedLayers", &Bomb::affectedLayers)
      .Field("explosionForce", &Bomb::explosionForce)
      .Field("explosionRadius", &Bomb::explosionRadius)
      .Field("explosionPrefab", &Bomb::explosionPrefab)
      .Field("bombClip", &Bomb::bombClip)
      .Op("Explode", &Bomb::Explode);
}
