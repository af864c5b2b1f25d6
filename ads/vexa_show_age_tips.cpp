/*
 * Starts the banner poll and schedules its own hiding. The poll is scheduled on the ad manager, so
 * deactivating this object does not end it.
 */
#include "ads/vexa_show_age_tips.h"

#include "ads/vexa_manager.h"
#include "engine/runtime/game_object.h"

ENGINE_COMPONENT(VexaShowAgeTips) {
  VexaShowAgeTips::RegisterSettings(t);
  t.Op("HideAgeTips", &VexaShowAgeTips::HideAgeTips);
}

void VexaShowAgeTips::BeforeFirstFrame() {
  VexaManager::Instance().TurnPollBanner(true);
  Schedule([this] { HideAgeTips(); }, hideWaitTime);
}

void VexaShowAgeTips::HideAgeTips() { gameObject().SetActive(false); }
