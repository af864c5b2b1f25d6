/*
 * Switches a character between animation and physics. CollectBodies builds the list of bodies that
 * ToggleRagdoll and AddForce work on, and collected_ records that it has run, so a toggle arriving
 * early builds the list itself. BeforeFirstFrame then collects afresh and applies ragdollStart.
 */
#include "game/targets/animated_ragdoll.h"

#include <algorithm>

#include "engine/media/renderer.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/type_registry.h"

void AnimatedRagdoll::CollectBodies() {
  collected_ = true;
  // Cleared because the list may already have been built by an early toggle; without this each
  // body would appear twice.
  ragdollRbs.clear();
  for (engine::Rigidbody* rb : gameObject().GetComponentsInChildren<engine::Rigidbody>(true)) {
    bool excluded = std::any_of(excludedRigidbodies.begin(), excludedRigidbodies.end(),
                                [rb](const engine::Ref<engine::Rigidbody>& r) { return r.get() == rb; });
    if (!excluded) ragdollRbs.emplace_back(rb);
  }
}

void AnimatedRagdoll::BeforeFirstFrame() {
  if (!animator) engine::Log::Error("AnimatedRagdoll on '" + gameObject().name() + "' has no animator set");
  CollectBodies();
  ToggleRagdoll(ragdollStart);
}

void AnimatedRagdoll::ToggleRagdoll(bool state) {
  // A trigger may knock the character over in the physics step before its first frame.
  if (!collected_) CollectBodies();
  ragdollState_ = state;
  for (auto& rb : ragdollRbs)
    if (rb) rb->SetKinematic(!state);
  // Animator and physics take turns: it is on exactly when the bodies are kinematic, so the two do
  // not compete for the pose.
  if (animator) animator->SetEnabled(!state);
  // Only a collapse is traced, and only if an engine is current; standing up again leaves no
  // event.
  if (state)
    if (engine::Engine* e = engine::Engine::CurrentOrNull())
      e->trace().Emit("ragdoll", [this](nlohmann::json& ev) { ev["object"] = gameObject().name(); });
}

void AnimatedRagdoll::AddForce(engine::Vec3 point, engine::Vec3 force) {
  // Each body gets the full force at the same point, so the total grows with the rig: a force of 5
  // on 10 bodies adds up to 50.
  for (auto& rb : ragdollRbs)
    if (rb) rb->AddForceAtPosition(force, point, engine::ForceMode::Force);
}

void AnimatedRagdoll::ChangeMaterial(std::shared_ptr<engine::Material> mat) {
  if (!mat) return;
  // All renderers receive the same material pointer, inactive look or not being no concern of this
  // loop.
  for (engine::Renderer* r : gameObject().GetComponentsInChildren<engine::Renderer>(true)) r->SetMaterial(mat);
}

ENGINE_COMPONENT(AnimatedRagdoll) {
  t.Field("ragdollStart", &AnimatedRagdoll::ragdollStart)
      .Field("excludedRigidbodies", &AnimatedRagdoll::excludedRigidbodies)
      .Field("animator", &AnimatedRagdoll::animator)
      .Op("ToggleRagdoll", &AnimatedRagdoll::ToggleRagdoll)
      .Op("ChangeMaterial", &AnimatedRagdoll::ChangeMaterial);
}
