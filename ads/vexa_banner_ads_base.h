#pragma once
// Ties a banner to a panel's visibility: enabling shows the banner (a large native ad that is
// up goes first), disabling hides it and can swap in a large native ad or an interstitial.
// Abstract: only subclasses are placed, and a subclass registers these settings with
// RegisterSettings in its own registration.
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/type_registry.h"

class VexaBannerAdsBase : public engine::Component {
 public:
  std::string bannerCode = "0";
  bool openNeedShowInter = false;
  bool closeNeedShowInter = false;
  float timer = 0;
  bool closeNeedShowBigNative = false;

  void OnEnable() override;
  void OnDisable() override;

  template <class T>
  static void RegisterSettings(engine::TypeBuilder<T>& t) {
    using B = VexaBannerAdsBase;
    t.Field("bannerCode", static_cast<std::string T::*>(&B::bannerCode))
        .Field("openNeedShowInter", static_cast<bool T::*>(&B::openNeedShowInter))
        .Field("closeNeedShowInter", static_cast<bool T::*>(&B::closeNeedShowInter))
        .Field("timer", static_cast<float T::*>(&B::timer))
        .Field("closeNeedShowBigNative", static_cast<bool T::*>(&B::closeNeedShowBigNative));
  }

 protected:
  VexaBannerAdsBase() = default;
};
