#pragma once
// A scene event raised once, `delay` seconds of game time after the component's first frame
// (the startup scene uses it to open the login gate when the logo has been shown).
#include "engine/runtime/component.h"
#include "engine/runtime/scene_event.h"

class TimedEvent : public engine::Component {
 public:
  float delay = 0;
  engine::SceneEvent onTime;

  void BeforeFirstFrame() override;
};
