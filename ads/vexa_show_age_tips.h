#pragma once
// The age-rating notice: starts the ad manager's banner poll before its first frame and
// hides its own object `hideWaitTime` seconds later. The poll keeps running afterwards.
#include "engine/runtime/component.h"
#include "engine/runtime/type_registry.h"

class VexaShowAgeTips : public engine::Component {
 public:
  void BeforeFirstFrame() override;
  void HideAgeTips();

  template <class T>
  static void RegisterSettings(engine::TypeBuilder<T>& t) {
    t.Field("hideWaitTime", &T::hideWaitTime);
  }

 private:
  float hideWaitTime = 3.0f;
};
