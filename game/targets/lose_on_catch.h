#pragma once
// Ends the level when a chaser catches the player: on the catch, play stops (a finish passed
// afterwards wins nothing) and the level manager shows the lose panel. A catch after the
// level was already won changes nothing.
#include "engine/runtime/component.h"

class LoseOnCatch : public engine::Component {
 public:
  void OnCaught();

  void OnEnable() override;
  void OnDisable() override;

 private:
  int listenerId_ = 0;
};
