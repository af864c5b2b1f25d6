#pragma once
// A tip that hides itself: the routine waitHideTips deactivates the tip's object 10 seconds
// after it is started. Nothing starts it by itself; a scene binding may (operation
// "waitHideTips").
#include "engine/runtime/component.h"
#include "engine/runtime/routine.h"

class TipsShow : public engine::Component {
 public:
  static constexpr float HIDE_AFTER = 10.f;

  void StartHide() { StartRoutine(waitHideTips()); }
  engine::Routine waitHideTips();
};
