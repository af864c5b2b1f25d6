#pragma once
// For test scenes started by themselves: in the game the startup gate marks the player
// logged in when the SDK reports a login; a test scene that skips the gate has this
// component do the same, so that payments there reach the SDK instead of turning into login
// requests. On its first frame it wraps the login-success slot: whatever handler the slot
// held (a test panel's, bound earlier in the frame) still runs, then the flag is set.
#include "engine/runtime/component.h"

class TestLoginFlag : public engine::Component {
 public:
  void BeforeFirstFrame() override;
};
