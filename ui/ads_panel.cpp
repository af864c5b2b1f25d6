/*
 * Wires eight buttons to the ad calls of the SDK. Before the first frame each button gets a click
 * handler through panel::OnClick, and a click then runs the matching method. Showing and hiding go
 * through SDKManager, while the three flag questions go straight to PonaSDKInterface. Rewarded
 * video is the one operation whose result comes back here, through a callback slot that ShowReward
 * fills.
 */
#include "ui/ads_panel.h"

#include "engine/runtime/log.h"
#include "engine/runtime/ref_codec.h"
#include "engine/runtime/type_registry.h"
#include "sdk/pona_sdk_interface.h"
#include "sdk/sdk_manager.h"
#include "ui/panel_buttons.h"

ENGINE_COMPONENT(AdsPanel) {
  t.Field("ShowBannerAD", &AdsPanel::ShowBannerAD)
      .Field("HideBannerAD", &AdsPanel::HideBannerAD)
      .Field("GetInterFlag", &AdsPanel::GetInterFlag)
      .Field("ShowInterAD", &AdsPanel::ShowInterAD)
      .Field("GetRewardADFlag", &AdsPanel::GetRewardADFlag)
      .Field("ShowRewardAD", &AdsPanel::ShowRewardAD)
      .Field("GetBigNativeAD", &AdsPanel::GetBigNativeAD)
      .Field("ShowBigNativeAD", &AdsPanel::ShowBigNativeAD);
}

void AdsPanel::BeforeFirstFrame() {
  panel::OnClick(ShowBannerAD, this, std::mem_fn(&AdsPanel::ShowBanner));
  panel::OnClick(HideBannerAD, this, std::mem_fn(&AdsPanel::HideBanner));
  panel::OnClick(GetInterFlag, this, std::mem_fn(&AdsPanel::AskInterFlag));
  panel::OnClick(ShowInterAD, this, std::mem_fn(&AdsPanel::ShowInter));
  panel::OnClick(GetRewardADFlag, this, std::mem_fn(&AdsPanel::AskRewardFlag));
  panel::OnClick(ShowRewardAD, this, std::mem_fn(&AdsPanel::ShowReward));
  panel::OnClick(GetBigNativeAD, this, std::mem_fn(&AdsPanel::AskBigNativeFlag));
  panel::OnClick(ShowBigNativeAD, this, std::mem_fn(&AdsPanel::ShowBigNative));
}

void AdsPanel::ShowBanner() { SDKManager::Instance().ShowBanner("0"); }
void AdsPanel::HideBanner() { SDKManager::Instance().HidenBanner(); }
void AdsPanel::AskInterFlag() { PonaSDKInterface::Instance().getIntersFlag(); }
void AdsPanel::ShowInter() { SDKManager::Instance().ShowInters(); }
void AdsPanel::AskRewardFlag() { PonaSDKInterface::Instance().getVideoFlag(); }
void AdsPanel::AskBigNativeFlag() { PonaSDKInterface::Instance().getBigNativeFlag(); }
void AdsPanel::ShowBigNative() { SDKManager::Instance().ShowBigNative(); }

void AdsPanel::ShowReward() {
  // Taken on each click and before the video is requested, so the result reaches this handler even
  // if another panel took the slot meanwhile. The handler is static, so it stays valid after the
  // panel is gone.
  PonaSDKInterface::Instance().OnRewardVideo = &AdsPanel::RewardResult;
  SDKManager::Instance().ShowReward();
}

// Success is exactly the text "1"; every other code, an empty one included, is logged as a
// failure.
void AdsPanel::RewardResult(const std::string& code) {
  engine::Log::Info(code == "1" ? "激励视频播放成功" : "激励视频播放失败");
}
