#pragma once
// Starts the first level once the game is past the startup scene: the bootstrap scene's
// bootstrapper asks the level manager (already created, it sits in the same scene) to load
// the current level.
#include "engine/runtime/component.h"

class Bootstrapper : public engine::Component {
 public:
  // Set when a bootstrapper is created; nothing in the game reads it.
  static bool Startup;

  void OnCreate() override;
  void BeforeFirstFrame() override;
};
