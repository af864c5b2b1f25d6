#pragma once
// Test panel: every ad operation. The flag buttons ask the SDK interface directly and drop
// the answer (the host's own log shows it); the rest go through the facade.
#include "engine/runtime/component.h"
#include "engine/ui/button.h"

class AdsPanel : public engine::Component {
 public:
  engine::Ref<engine::Button> ShowBannerAD;
  engine::Ref<engine::Button> HideBannerAD;
  engine::Ref<engine::Button> GetInterFlag;
  engine::Ref<engine::Button> ShowInterAD;
  engine::Ref<engine::Button> GetRewardADFlag;
  engine::Ref<engine::Button> ShowRewardAD;
  engine::Ref<engine::Button> GetBigNativeAD;
  engine::Ref<engine::Button> ShowBigNativeAD;

  void BeforeFirstFrame() override;

  // What the buttons do, in button order.
  void ShowBanner();
  void HideBanner();
  void AskInterFlag();
  void ShowInter();
  void AskRewardFlag();
  // Takes the rewarded-video slot until someone binds it again.
  void ShowReward();
  void AskBigNativeFlag();
  void ShowBigNative();

  static void RewardResult(const std::string& code);
};
