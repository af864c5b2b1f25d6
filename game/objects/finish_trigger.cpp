/*
 * Turns the player's first contact into a single win. The flag is set before the effects, so
 * further contacts return early and ShowWin is not scheduled twice.
 */
#include "game/objects/finish_trigger.h"

#include "engine/media/haptics.h"
#include "game/level/level_manager.h"

void FinishTrigger::OnTriggerContact(engine::Collider& other) {
  if (finished_ || !other.gameObject().CompareTag(playerTag)) return;
  finished_ = true;
  if (confetti) confetti->SetActive(true);
  engine::Haptics::Success();
  if (LevelManager* lm = LevelManager::Instance()) lm->ShowWin();
}

ENGINE_COMPONENT(FinishTrigger) {
  t.Field("playerTag", &FinishTrigger::playerTag).Field("confetti", &FinishTrigger::confetti);
}
