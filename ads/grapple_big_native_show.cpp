#include "ads/grapple_big_native_show.h"

#include "engine/runtime/log.h"

ENGINE_COMPONENT(GrappleBigNativeShow) {
  t.Base<VexaBigNativeAdsBase>();
  GrappleBigNativeShow::RegisterSettings(t);
}

void GrappleBigNativeShow::OnEnable() {
  if (!canShowAds) return;
  VexaBigNativeAdsBase::OnEnable();
  if (!nextBtn) {
    // A scene error: the ad still shows, the panel just has no button to hide.
    engine::Log::Error("GrappleBigNativeShow on '" + name() + "': nextBtn is not set");
    return;
  }
  nextBtn->SetActive(false);
  Schedule([this] { WaitShowNextBtn(); }, NEXT_BUTTON_DELAY);
}

void GrappleBigNativeShow::WaitShowNextBtn() {
  if (nextBtn) nextBtn->SetActive(true);
}

void GrappleBigNativeShow::OnDisable() {
  if (canShowAds) VexaBigNativeAdsBase::OnDisable();
  else canShowAds = true;
}
