/*
 * Runs ad components inside an AdsWorld and compares the message codes that reach the scripted
 * host as panels open and close. Each test places its panels from scene JSON, switches them with
 * SetActive, advances time in fixed steps and reads the recorded calls. Timing is part of what is
 * checked, so the run lengths are chosen to fall just before or after a component's delay.
 */
#include <gtest/gtest.h>

#include "ads/grapple_big_native_show.h"
#include "ads/vexa_banner_ads_base.h"
#include "ads/vexa_manager.h"
#include "ads_world.h"

// Banner panels are only ever subclasses.
class TestBannerPanel : public VexaBannerAdsBase {};
// Registers the inherited settings under the subclass, so the scene JSON below can name this type
// and set them.
ENGINE_COMPONENT(TestBannerPanel) { VexaBannerAdsBase::RegisterSettings(t); }

namespace ad_bound_components_test {

constexpr int INTER = 3, BANNER = 4, HIDE_BANNER = 14, HIDE_BIG_NATIVE = 16, BIG_NATIVE = 19;
// A quarter second is exact in binary, so the steps add up to 1.5 or 3 seconds without rounding.
constexpr float DT = 0.25f;
using Sent = std::vector<std::pair<int, std::string>>;

nlohmann::json Panel(const char* type, nlohmann::json settings) {
  return {{"objects", {{{"name", "Panel"}, {"components", {{{"type", type}, {"settings", settings}}}}}}}};
}

TEST(AdBoundComponents, ClosingAPanelSwapsAdsInOrder) {
  struct Case {
    const char* what;
    const char* type;
    nlohmann::json settings;
    Sent onDisable;  // what the host sees within 2 seconds of the panel closing
  } cases[] = {
      {"banner panel swaps in a large native ad and keeps its closing interstitial", "TestBannerPanel",
       {{"closeNeedShowBigNative", true}, {"closeNeedShowInter", true}, {"openNeedShowInter", true}, {"timer", 1.5}},
       {{HIDE_BANNER, ""}, {BIG_NATIVE, ""}, {INTER, ""}}},
      {"large native panel brings its own banner back, then the poll's", "VexaBigNativeAdsBase",
       {{"closeNeedShowBanner", true}, {"bannerCode", "9"}},
       {{HIDE_BIG_NATIVE, ""}, {BANNER, "9"}, {BANNER, "0"}}},
  };
  for (const auto& c : cases) {
    AdsWorld w;
    w.Place(Panel(c.type, c.settings));
    w.e.RunSeconds(1, DT);  // an opening interstitial (1.5 s) is still pending when it closes
    // Drops what opening the panel sent, so only the messages caused by closing it are compared.
    w.host->ClearCalls();
    w.e.Find("Panel")->SetActive(false);
    w.e.RunSeconds(2, DT);
    // Sent() is compared as a whole, so order and extra messages count. In the first case a single
    // INTER is expected though both opening and closing ask for one.
    EXPECT_EQ(w.Sent(), c.onDisable) << c.what;
  }
}

TEST(AdBoundComponents, DelayedInterstitialPanelIsCancelledByALargeNativePanel) {
  AdsWorld w;
  w.Place({{"objects",
            {{{"name", "Inter"},
              {"components", {{{"type", "VexaInterAdsBase"}, {"settings", {{"needDelayShowInter", true}, {"delayTimer", 2}}}}}}},
             {{"name", "BigNative"}, {"active", false}, {"components", {{{"type", "VexaBigNativeAdsBase"}}}}}}}});
  // Stops at 1.5 of the 2 seconds of delay; the following 5 seconds would reveal an interstitial
  // that was only postponed.
  w.e.RunSeconds(1.5, DT);
  w.e.FindIncludingInactive("BigNative")->SetActive(true);
  w.e.RunSeconds(5, DT);
  EXPECT_EQ(w.SentCount(INTER), 0);
  EXPECT_EQ(w.SentCount(BIG_NATIVE), 1);
}

class GrappleBigNativeShowTest : public ::testing::Test {
 protected:
  // Placing the scene already activates the panel, so this counts as its first opening. "@next"
  // points to the child whose id is "next".
  void Build(bool canShowAds) {
    w.Place({{"objects",
              {{{"id", "panel"},
                {"name", "WinPanel"},
                {"components", {{{"type", "GrappleBigNativeShow"}, {"settings", {{"canShowAds", canShowAds}, {"nextBtn", "@next"}}}}}},
                {"children", {{{"id", "next"}, {"name", "Next"}}}}}}}});
    panel = w.e.FindIncludingInactive("WinPanel");
    next = w.e.FindIncludingInactive("Next");
  }
  AdsWorld w;
  engine::GameObject* panel = nullptr;
  engine::GameObject* next = nullptr;
};

TEST_F(GrappleBigNativeShowTest, FirstOpenAndCloseOnlyArm) {
  Build(false);
  w.e.RunSeconds(1, DT);
  EXPECT_TRUE(next->activeSelf()) << "an unarmed panel leaves its button alone";
  panel->SetActive(false);
  EXPECT_TRUE(panel->GetComponent<GrappleBigNativeShow>()->armed());
  w.e.RunSeconds(1, DT);
  EXPECT_TRUE(w.Sent().empty());

  panel->SetActive(true);
  // No frame has run since SetActive, so the ad must be requested during activation itself.
  EXPECT_EQ(w.SentCodes(), (std::vector<int>{BIG_NATIVE}));
  EXPECT_FALSE(next->activeSelf());
  // 2.75 seconds leave the button hidden and one more 0.25 step reaches 3, which pins the delay to
  // a single frame.
  w.e.RunSeconds(2.75, DT);
  EXPECT_FALSE(next->activeSelf());
  w.e.RunSeconds(0.25, DT);
  EXPECT_TRUE(next->activeSelf()) << "the next button returns 3 seconds into the ad";

  w.host->ClearCalls();
  panel->SetActive(false);
  // One frame is enough for the banner to return after the large native ad is hidden.
  w.e.RunSeconds(DT, DT);
  EXPECT_EQ(w.Sent(), (Sent{{HIDE_BIG_NATIVE, ""}, {BANNER, "0"}}));
}

TEST_F(GrappleBigNativeShowTest, ArmedInTheSceneShowsFromTheFirstOpening) {
  Build(true);
  EXPECT_EQ(w.SentCodes(), (std::vector<int>{BIG_NATIVE}));
  EXPECT_FALSE(next->activeSelf());
}

}  // namespace ad_bound_components_test
