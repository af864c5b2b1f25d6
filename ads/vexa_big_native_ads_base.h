#pragma once
// Ties a large native ad to a panel's visibility: enabling shows it (the banner poll and a
// pending interstitial are cancelled, a banner that is up is hidden), disabling hides it and
// turns the banner poll back on, optionally with a banner of its own code and an interstitial.
#include <string>

#include "engine/runtime/component.h"

class VexaBigNativeAdsBase : public engine::Component {
 public:
  bool openNeedShowInter = false;
  bool closeNeedShowInter = false;
  float timer = 0;
  bool closeNeedShowBanner = false;
  std::string bannerCode = "0";

  void OnEnable() override;
  void OnDisable() override;
};
