/*
 * Carries out an enemy's death: sound, haptic tap, trace event, grey material, then the switch to
 * ragdoll and the push. The flag set in Kill gates the whole sequence, and the component lookups
 * sit in one helper that both the first frame and Kill run.
 */
#include "game/targets/enemy.h"

#include "engine/media/haptics.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/random.h"
#include "engine/runtime/type_registry.h"

void Enemy::Fetch() {
  if (!controller) controller = gameObject().GetComponent<RagdollController>();
  if (!source) source = gameObject().GetComponent<engine::AudioSource>();
}

void Enemy::PutMaterial(const std::shared_ptr<engine::Material>& m) {
  // A missing material leaves the present look instead of clearing it.
  if (!m) return;
  if (r) r->SetMaterial(m);
  for (auto& limb : limbRenderers)
    if (limb) limb->SetMaterial(m);
}

void Enemy::BeforeFirstFrame() {
  PutMaterial(normalMat);
  Fetch();
}

void Enemy::Kill(engine::Vec3 origin, float force, float explosionRadius) {
  if (isDead_) return;
  // A kill in the first physics step, before this enemy's first frame, still has its parts.
  Fetch();
  // An enemy without clips dies silently rather than indexing an empty list.
  if (!punchClips.empty() && source)
    source->PlayOnce(punchClips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(punchClips.size())))]);
  engine::Haptics::LightImpact();
  // Set before the ragdoll switch and the push, so a further Kill during them returns at the
  // guard. An enemy with no controller still turns grey and counts as dead.
  isDead_ = true;
  if (engine::Engine* e = engine::Engine::CurrentOrNull())
    e->trace().Emit("kill", [this](nlohmann::json& ev) { ev["enemy"] = gameObject().name(); });
  PutMaterial(greyMat);
  if (controller) {
    controller->ToggleRagdoll(true);
    // Must follow the toggle, because a kinematic body does not respond to impulses. The radius
    // goes before the force here, the reverse of Kill's own parameters.
    controller->AddRagdollForce(origin, explosionRadius, force);
  }
}

ENGINE_COMPONENT(Enemy) {
  t.Field("normalMat", &Enemy::normalMat)
      .Field("greyMat", &Enemy::greyMat)
      .Field("r", &Enemy::r)
      .Field("punchClips", &Enemy::punchClips)
      .Field("limbRenderers", &Enemy::limbRenderers)
      .Field("controller", &Enemy::controller)
      .Field("source", &Enemy::source);
}
