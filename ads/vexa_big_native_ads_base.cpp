/*
 * Turns a panel's enabling and disabling into calls on the ad manager, with the follow-up ads
 * chosen by the settings.
 */
#include "ads/vexa_big_native_ads_base.h"

#include "ads/vexa_manager.h"
#include "engine/runtime/type_registry.h"

ENGINE_COMPONENT(VexaBigNativeAdsBase) {
  t.Field("openNeedShowInter", &VexaBigNativeAdsBase::openNeedShowInter)
      .Field("closeNeedShowInter", &VexaBigNativeAdsBase::closeNeedShowInter)
      .Field("timer", &VexaBigNativeAdsBase::timer)
      .Field("closeNeedShowBanner", &VexaBigNativeAdsBase::closeNeedShowBanner)
      .Field("bannerCode", &VexaBigNativeAdsBase::bannerCode);
}

void VexaBigNativeAdsBase::OnEnable() {
  VexaManager::Instance().ShowBigNative();
  // Must come after ShowBigNative, which cancels the manager's scheduled calls and would take this
  // interstitial with them.
  if (openNeedShowInter) VexaManager::Instance().ShowInter(timer);
}

void VexaBigNativeAdsBase::OnDisable() {
  VexaManager::Instance().HideBigNative();
  if (closeNeedShowBanner) VexaManager::Instance().ShowBanner(bannerCode);
  if (closeNeedShowInter) VexaManager::Instance().ShowInter(timer);
}
