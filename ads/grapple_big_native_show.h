#pragma once
// The win panel's large native ad with a next button kept hidden for the ad's first 3 seconds.
// Unarmed by default: the first enabling shows nothing and the first disabling only arms it,
// so a panel that the level flow switches off at once before each level shows no ad then.
// From then on every enabling shows the ad.
#include "ads/vexa_big_native_ads_base.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/type_registry.h"

class GrappleBigNativeShow : public VexaBigNativeAdsBase {
 public:
  static constexpr float NEXT_BUTTON_DELAY = 3.0f;

  engine::Ref<engine::GameObject> nextBtn;

  void OnEnable() override;
  void OnDisable() override;
  bool armed() const { return canShowAds; }

  template <class T>
  static void RegisterSettings(engine::TypeBuilder<T>& t) {
    t.Field("canShowAds", &T::canShowAds).Field("nextBtn", &T::nextBtn);
  }

 private:
  void WaitShowNextBtn();
  bool canShowAds = false;
};
