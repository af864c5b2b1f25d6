/*
 * Chooses between the manager's immediate interstitial and its scheduled one; a delay of 0 still
 * goes through the schedule.
 */
#include "ads/vexa_inter_ads_base.h"

#include "ads/vexa_manager.h"

ENGINE_COMPONENT(VexaInterAdsBase) { VexaInterAdsBase::RegisterSettings(t); }

void VexaInterAdsBase::OnEnable() {
  if (needDelayShowInter) VexaManager::Instance().ShowInter(delayTimer);
  else VexaManager::Instance().ShowInter();
}
