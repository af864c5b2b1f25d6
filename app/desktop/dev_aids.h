#pragma once
// The developer aids the window can switch on: the frame-time readout (F4, --fps) and the
// wheel-driven time scale with its label (F5, --time-scale). Each is the game's own component
// on an object of its own that survives scene loads; switching off destroys that object
// (the time scale goes back to 1 with it, as it does when the application quits).
#include <string>

#include "engine/runtime/object.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace desktop {

class DevAids {
 public:
  static constexpr const char* kFpsObject = "DevFrameTime";
  static constexpr const char* kTimeScaleObject = "DevTimeScale";

  void SetFrameTime(engine::Engine& e, bool on);
  void SetTimeScale(engine::Engine& e, bool on);
  bool frameTime() const { return static_cast<bool>(fps_); }
  bool timeScale() const { return static_cast<bool>(scale_); }

 private:
  engine::Ref<engine::GameObject> fps_, scale_;
};

}  // namespace desktop
