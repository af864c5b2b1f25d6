/*
 * Gathers the rig's bodies and flips them, the listed extra colliders and the animator together,
 * so that either physics or animation drives the pose. A toggle gathers the list if it is not
 * there yet; the force call does not, so it has to come after a toggle or the first frame.
 */
#include "game/targets/ragdoll_controller.h"

#include <algorithm>

#include "engine/runtime/engine.h"
#include "engine/runtime/random.h"
#include "engine/runtime/type_registry.h"

void RagdollController::CollectBodies() {
  collected_ = true;
  // Emptied first, because gathering again would otherwise list each body twice and push it twice.
  ragdollRbs.clear();
  for (engine::Rigidbody* rb : gameObject().GetComponentsInChildren<engine::Rigidbody>(true)) {
    bool excluded = std::any_of(nonRagdollRbs.begin(), nonRagdollRbs.end(),
                                [rb](const engine::Ref<engine::Rigidbody>& r) { return r.get() == rb; });
    if (!excluded) ragdollRbs.emplace_back(rb);
  }
}

void RagdollController::BeforeFirstFrame() {
  CollectBodies();
  ToggleRagdoll(false);
  if (anim) {
    int state = anim->GetCurrentAnimatorStateInfo(0).shortNameHash;
    anim->Play(state, 0, engine::Random::Range(0.f, 1.f));
  }
}

void RagdollController::ToggleRagdoll(bool status) {
  // A toggle before the first frame (a key picked up on its first step) still needs the list.
  if (!collected_) CollectBodies();
  isRagdoll_ = status;
  // The flag is inverted for all three groups: true makes bodies non-kinematic and turns the
  // colliders and animator off, false does the opposite.
  for (auto& rb : ragdollRbs)
    if (rb) rb->SetKinematic(!status);
  for (auto& c : nonRagdollColls)
    if (c) c->SetEnabled(!status);
  if (anim) anim->SetEnabled(!status);
  if (status)
    if (engine::Engine* e = engine::Engine::CurrentOrNull())
      e->trace().Emit("ragdoll", [this](nlohmann::json& ev) { ev["object"] = gameObject().name(); });
}

void RagdollController::AddRagdollForce(engine::Vec3 origin, float radius, float force) {
  // Meant for a rig already switched to ragdoll, since kinematic bodies ignore the impulse.
  for (auto& rb : ragdollRbs)
    if (rb) rb->AddExplosionForce(force, origin, radius, UPWARDS_MODIFIER, engine::ForceMode::Impulse);
}

ENGINE_COMPONENT(RagdollController) {
  t.Field("anim", &RagdollController::anim)
      .Field("nonRagdollRbs", &RagdollController::nonRagdollRbs)
      .Field("nonRagdollColls", &RagdollController::nonRagdollColls)
      .Op("ToggleRagdoll", &RagdollController::ToggleRagdoll);
}
