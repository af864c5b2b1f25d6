/*
 * Waits until BeforeFirstFrame to call RestartLevel on the level manager; without an instance it
 * logs an error and loads nothing.
 */
#include "game/level/bootstrapper.h"

#include "engine/runtime/log.h"
#include "engine/runtime/type_registry.h"
#include "game/level/level_manager.h"

bool Bootstrapper::Startup = false;

void Bootstrapper::OnCreate() { Startup = true; }

void Bootstrapper::BeforeFirstFrame() {
  if (LevelManager* lm = LevelManager::Instance()) lm->RestartLevel();
  else engine::Log::Error("Bootstrapper: no level manager in the bootstrap scene; no level is loaded");
}

ENGINE_COMPONENT(Bootstrapper) {}
