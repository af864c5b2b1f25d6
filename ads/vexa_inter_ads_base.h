#pragma once
// Requests an interstitial when its panel is enabled, at once or after a delay. Disabling
// does nothing: a delayed interstitial still fires unless the manager's calls are cancelled.
#include "engine/runtime/component.h"
#include "engine/runtime/type_registry.h"

class VexaInterAdsBase : public engine::Component {
 public:
  void OnEnable() override;

  template <class T>
  static void RegisterSettings(engine::TypeBuilder<T>& t) {
    t.Field("needDelayShowInter", &T::needDelayShowInter).Field("delayTimer", &T::delayTimer);
  }

 private:
  bool needDelayShowInter = false;
  float delayTimer = 0;
};
