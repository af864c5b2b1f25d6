#include "ads/vexa_banner_ads_base.h"

#include "ads/vexa_manager.h"

void VexaBannerAdsBase::OnEnable() {
  VexaManager::Instance().ShowBanner(bannerCode);
  if (openNeedShowInter) VexaManager::Instance().ShowInter(timer);
}

void VexaBannerAdsBase::OnDisable() {
  VexaManager::Instance().HideBanner();
  // The large native ad cancels the manager's scheduled calls, so the closing interstitial
  // is scheduled after it and stands.
  if (closeNeedShowBigNative) VexaManager::Instance().ShowBigNative();
  if (closeNeedShowInter) VexaManager::Instance().ShowInter(timer);
}
