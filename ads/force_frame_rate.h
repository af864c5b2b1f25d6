#pragma once
// Sets the engine's target frame rate, with vertical sync off so the target is what limits it.
#include "engine/runtime/component.h"
#include "engine/runtime/type_registry.h"

class ForceFrameRate : public engine::Component {
 public:
  void BeforeFirstFrame() override;
  void ForceFPS();

  template <class T>
  static void RegisterSettings(engine::TypeBuilder<T>& t) {
    t.Field("_fpsTarget", &T::_fpsTarget);
  }

 private:
  int _fpsTarget = 60;
};
