#pragma once
// The startup scene's stand-in until the logo and login gate take its place: loads the
// bootstrap scene before its first frame.
#include "engine/runtime/component.h"

class StartupLoader : public engine::Component {
 public:
  int sceneIndex = 1;

  void BeforeFirstFrame() override;
};
