/*
 * Polls the opening conditions each frame and opens the lock once. With unlockOnPickup the key
 * condition comes from EveryFrame; otherwise OnTriggerContact has to report the key's touch. When
 * both latches are set Unlock runs, and isUnlocked_ then makes EveryFrame and the trigger return
 * early.
 */
#include "game/objects/unlockable.h"

#include "engine/runtime/engine.h"
#include "engine/runtime/time.h"

void Unlockable::OnCreate() {
  isUnlocked_ = false;
  hasKey_ = false;
  source = gameObject().GetComponent<engine::AudioSource>();
}

bool Unlockable::EnemiesDone() const {
  // Empty references are skipped and count as dead, so an empty list is done at once.
  for (auto& e : requiredEnemies)
    if (e && !e->IsDead()) return false;
  return true;
}

void Unlockable::EveryFrame() {
  if (isUnlocked_) return;
  // Enemies are not looked at until the key has been picked up.
  if (!requiredKey || !requiredKey->IsPicked()) return;
  if (unlockOnPickup && !hasKey_) hasKey_ = true;
  if (!hasEnemies_ && EnemiesDone()) hasEnemies_ = true;
  if (hasKey_ && hasEnemies_) Unlock();
}

void Unlockable::OnTriggerContact(engine::Collider& other) {
  if (unlockOnPickup || isUnlocked_ || hasKey_ || !requiredKey) return;
  // Compared by identity, so another key does not count; the touching collider may sit on a child
  // of the key.
  if (other.gameObject().GetComponentInParent<Key>() == requiredKey.get()) hasKey_ = true;
}

void Unlockable::Unlock() {
  if (source) source->Play();
  isUnlocked_ = true;
  engine::Engine::Current().trace().Emit("unlock", [&](nlohmann::json& j) {
    j["lock"] = gameObject().name();
    j["key"] = requiredKey ? requiredKey->gameObject().name() : "";
  });
  if (requiredKey) requiredKey->Use();
  if (blockCollider) blockCollider->SetEnabled(false);
  if (unlockOnPickup) {
    if (rc) rc->ToggleRagdoll(true);
    return;
  }
  StartRoutine(MoveDown());
}

engine::Routine Unlockable::MoveDown() {
  engine::Transform& t = transform();
  engine::Vec3 start = t.position();
  // Without an endPosition the lock stays in place for the slide's duration and is then hidden.
  engine::Vec3 end = endPosition ? endPosition->transform().position() : start;
  // At speed 5 and 0.06 s frames k runs 0, 0.3, 0.6, 0.9 and ends at 1.2, so the last placement is
  // 90 percent of the way.
  for (float k = 0; k <= 1; k += engine::Time::deltaTime() * speed) {
    t.SetPosition(start + (end - start) * k);
    co_await engine::NextFrame{};
  }
  while (source && source->isPlaying()) co_await engine::NextFrame{};
  gameObject().SetActive(false);
}

ENGINE_COMPONENT(Unlockable) {
  t.Field("requiredKey", &Unlockable::requiredKey)
      .Field("unlockOnPickup", &Unlockable::unlockOnPickup)
      .Field("blockCollider", &Unlockable::blockCollider)
      .Field("endPosition", &Unlockable::endPosition)
      .Field("rc", &Unlockable::rc)
      .Field("speed", &Unlockable::speed)
      .Field("requiredEnemies", &Unlockable::requiredEnemies);
}
