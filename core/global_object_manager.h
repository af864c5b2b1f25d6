#pragma once
// The central registry of global objects and of scene objects kept for the whole run.
// Release() walks both lists in retain order and then empties them. Main thread only.
#include <memory>
#include <vector>

#include "core/i_global_object.h"
#include "engine/runtime/game_object.h"

class GlobalObjectManager {
 public:
  static void Retain(std::shared_ptr<IGlobalObject> go);
  // Marks the object to survive scene loads, then keeps it.
  static void Retain(engine::GameObject* go);
  // Releases every global object, destroys every kept scene object, empties both lists and
  // unloads unreferenced assets.
  static void Release();
  static void ResourcesCleanUp();

  static size_t globalObjectCount() { return _globalObjects ? _globalObjects->size() : 0; }
  static size_t gameObjectCount() { return _gameObjects ? _gameObjects->size() : 0; }

 private:
  // Created on the first retain; duplicates are allowed.
  static inline std::unique_ptr<std::vector<std::shared_ptr<IGlobalObject>>> _globalObjects;
  static inline std::unique_ptr<std::vector<engine::Ref<engine::GameObject>>> _gameObjects;
};
