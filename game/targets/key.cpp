/*
 * Takes a key through pickup and use, with haptics and a trace event at both steps. Two flags hold
 * the state: Pickup needs both clear, Use needs picked set and used clear, so neither acts twice.
 * The colliders are triggers just between the two calls.
 */
#include "game/targets/key.h"

#include "engine/media/haptics.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/type_registry.h"

namespace {
void TraceKey(const char* type, const engine::GameObject& key) {
  if (engine::Engine* e = engine::Engine::CurrentOrNull())
    e->trace().Emit(type, [&key](nlohmann::json& ev) { ev["key"] = key.name(); });
}
}  // namespace

// Both flags start cleared at construction; clearing them here as well would forget a pickup
// made in the physics step that runs before this key's first frame.
void Key::BeforeFirstFrame() {
  if (!source) source = gameObject().GetComponent<engine::AudioSource>();
}

void Key::SetTriggers(bool on) {
  for (auto& c : collidersToSetTrigger)
    if (c) c->SetTrigger(on);
}

void Key::Pickup(engine::Rigidbody* attachTarget) {
  // A null target returns before any flag changes, so a later contact can still pick the key up.
  if (isPicked_ || isUsed_ || !attachTarget) return;
  if (!source) source = gameObject().GetComponent<engine::AudioSource>();
  if (clip && source) source->PlayOnce(clip);
  engine::Haptics::MediumImpact();
  isPicked_ = true;
  TraceKey("key_picked", gameObject());
  if (attachRb) {
    // Moved onto the target before the joint is connected, so the joint starts with both positions
    // equal; the rotation is left alone.
    attachRb->gameObject().transform().SetPosition(attachTarget->gameObject().transform().position());
    attachRb->SetConnectedBody(attachTarget);
  }
  if (ragdoll) ragdoll->ToggleRagdoll(true);
  SetTriggers(true);
}

void Key::Use() {
  if (!isPicked_ || isUsed_) return;
  engine::Haptics::MediumImpact();
  SetTriggers(false);
  // IsPicked thus means carried now, not ever picked; the used flag is what bars a second pickup.
  isPicked_ = false;
  isUsed_ = true;
  // Traced before the destroy request, while the object's name can still be read.
  TraceKey("key_used", gameObject());
  if (destroyOnUse) engine::Destroy(&gameObject());
}

ENGINE_COMPONENT(Key) {
  t.Field("attachRb", &Key::attachRb)
      .Field("ragdoll", &Key::ragdoll)
      .Field("destroyOnUse", &Key::destroyOnUse)
      .Field("collidersToSetTrigger", &Key::collidersToSetTrigger)
      .Field("clip", &Key::clip)
      .Field("source", &Key::source)
      .Op("Use", &Key::Use);
}
