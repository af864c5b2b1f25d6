#include "core/global_object_manager.h"

#include "engine/runtime/engine.h"

void GlobalObjectManager::Retain(std::shared_ptr<IGlobalObject> go) {
  if (!_globalObjects) _globalObjects = std::make_unique<std::vector<std::shared_ptr<IGlobalObject>>>();
  _globalObjects->push_back(std::move(go));
}

void GlobalObjectManager::Retain(engine::GameObject* go) {
  engine::KeepAcrossSceneLoads(go);
  if (!_gameObjects) _gameObjects = std::make_unique<std::vector<engine::Ref<engine::GameObject>>>();
  _gameObjects->push_back(go);
}

void GlobalObjectManager::Release() {
  // The length is re-read at each step: a Release() may retain further objects.
  if (_globalObjects)
    for (size_t i = 0; i < _globalObjects->size(); ++i) {
      std::shared_ptr<IGlobalObject> go = (*_globalObjects)[i];
      go->Release();
    }
  if (_gameObjects)
    for (size_t i = 0; i < _gameObjects->size(); ++i)
      if (engine::GameObject* o = (*_gameObjects)[i].get()) engine::Destroy(o);
  if (_globalObjects) _globalObjects->clear();
  if (_gameObjects) _gameObjects->clear();
  ResourcesCleanUp();
}

void GlobalObjectManager::ResourcesCleanUp() {
  // Assets are shared by reference count and cached weakly, so an asset nobody holds is
  // already gone: there is nothing left to unload.
}
