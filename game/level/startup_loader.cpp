/*
 * Leaves the startup scene straight away for the build index set in its field.
 */
#include "game/level/startup_loader.h"

#include "engine/runtime/engine.h"
#include "engine/runtime/type_registry.h"

void StartupLoader::BeforeFirstFrame() { engine::Engine::Current().LoadScene(sceneIndex); }

ENGINE_COMPONENT(StartupLoader) { t.Field("sceneIndex", &StartupLoader::sceneIndex); }
