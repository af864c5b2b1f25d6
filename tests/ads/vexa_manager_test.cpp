/*
 * Calls VexaManager as the game would and checks the numbered messages that reach a scripted host,
 * along with the listeners, flags and preferences it leaves behind. A reward takes two steps:
 * ShowReward sends the request, then the host's type 7 message brings the result, on which the
 * manager grants or refuses and may start the cooldown. Listeners and flags sit in the static
 * VexaAdsData rather than in the manager, so they carry over from one call to the next. Banner
 * polls and delayed interstitials depend on frames being run.
 */
#include <gtest/gtest.h>

#include "ads/vexa_manager.h"
#include "ads_world.h"
#include "engine/runtime/local_clock.h"
#include "engine/runtime/preferences.h"

namespace vexa_manager_test {

// Message codes the game sends to the host.
constexpr int INTER = 3, BANNER = 4, REWARD = 5, HIDE_BANNER = 14, HIDE_BIG_NATIVE = 16, BIG_NATIVE = 19;
constexpr float DT = 0.25f;  // exact in binary: schedule edges fall on frame edges

class VexaManagerTest : public ::testing::Test {
 protected:
  // Declared before `ads`, since the world holds the engine in which Instance() makes the
  // manager's object.
  AdsWorld w;
  VexaManager& ads = VexaManager::Instance();
  void Run(double seconds) { w.e.RunSeconds(seconds, DT); }
};

TEST_F(VexaManagerTest, InstanceMakesOneSurvivingObject) {
  EXPECT_EQ(&VexaManager::Instance(), &ads);
  ASSERT_EQ(ads.gameObject().name(), "VexaManager");
  EXPECT_EQ(ads.gameObject().scene(), engine::GameObject::kPersistentScene);
  // Logging starts switched off, so tests that look for the manager's log lines turn it on first.
  EXPECT_FALSE(ads.canVexaDebugOn());
}

TEST_F(VexaManagerTest, BannerPollEveryEightSecondsStacksAndEndsTogether) {
  // The two passes try both ways of ending a poll; the second also shows that polls can be started
  // again after a cancel.
  for (bool endWithBigNative : {true, false}) {
    w.host->ClearCalls();
    ads.HideBigNative();
    ads.HideBigNative();  // nothing checks for a running poll: two now run
    Run(DT);
    EXPECT_EQ(w.SentCount(BANNER), 2) << "both show banner \"0\" at once";
    EXPECT_EQ(w.Sent().back(), std::make_pair(BANNER, std::string("0")));
    Run(7.5);
    EXPECT_EQ(w.SentCount(BANNER), 2);
    Run(0.5);
    EXPECT_EQ(w.SentCount(BANNER), 4) << "each poll again 8 seconds later";
    if (endWithBigNative) ads.ShowBigNative();
    else ads.TurnPollBanner(false);
    // Three poll periods: two polls still running would have sent six more banners.
    Run(24);
    EXPECT_EQ(w.SentCount(BANNER), 4) << "one cancel ends both polls";
  }
}

TEST_F(VexaManagerTest, DelayedInterstitialFiresUnlessALargeNativeAdComesFirst) {
  ads.ShowInter(3);
  Run(2.75);
  EXPECT_EQ(w.SentCount(INTER), 0);
  Run(0.25);
  EXPECT_EQ(w.SentCount(INTER), 1);

  ads.ShowInter(3);
  Run(2);
  ads.ShowBigNative();
  // Runs well past the 3 s mark at which the interstitial was due, so the unchanged count means it
  // was cancelled and not merely late.
  Run(5);
  EXPECT_EQ(w.SentCount(INTER), 1);
  EXPECT_EQ(w.SentCount(BIG_NATIVE), 1);
}

TEST_F(VexaManagerTest, BannerAndLargeNativeAdAreNeverUpTogether) {
  ads.ShowBanner("7");
  ads.ShowBigNative();  // the banner goes first
  ads.ShowBanner("8");  // the large native ad goes first; the poll stays off
  Run(20);
  // ShowBanner("7") sends 4, ShowBigNative sends 14 then 19, and ShowBanner("8") sends 16 then 4.
  // Nothing follows in 20 s because ShowBanner, unlike HideBigNative, starts no poll.
  EXPECT_EQ(w.SentCodes(), (std::vector<int>{BANNER, HIDE_BANNER, BIG_NATIVE, HIDE_BIG_NATIVE, BANNER}));
  EXPECT_EQ(w.Sent().back().second, "8");
  EXPECT_TRUE(VexaAdsData::CanShowBanner);
  EXPECT_FALSE(VexaAdsData::CanShowBigNative);

  // No large native ad ready: the banner is still taken away and the poll still cancelled.
  w.SetReady("getBigNativeFlag", false);
  w.host->ClearCalls();
  ads.TurnPollBanner(true);
  Run(DT);
  ads.ShowBigNative();
  // Without the cancel, the poll would have sent two more banners in this time, at about 8 and 16
  // s after its first.
  Run(20);
  EXPECT_EQ(w.SentCodes(), (std::vector<int>{BANNER, HIDE_BANNER}));
}

TEST_F(VexaManagerTest, PlainRewardRunsEveryListenerInOrderThenClears) {
  ads.SetCanVexaDebug(true);
  std::vector<int> ran;
  VexaAdsData::RewardEvent.AddListener([&] { ran.push_back(1); });
  VexaAdsData::RewardEvent.AddListener([&] { ran.push_back(2); });
  ads.ShowReward(false, 0);
  EXPECT_EQ(w.SentCodes(), (std::vector<int>{REWARD}));
  w.HostSays(7, "1");
  Run(DT);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  // Listeners serve for one grant; left in place, they would run again on the next reward.
  EXPECT_EQ(VexaAdsData::RewardEvent.listenerCount(), 0u);
  EXPECT_TRUE(w.Logged("Vexa日志：激励视频播放成功"));
  EXPECT_FALSE(engine::Prefs::HasKey(VexaManager::REWARD_WAIT_TIMER)) << "no cooldown asked for";
}

TEST_F(VexaManagerTest, FailedRewardDropsListenersAndStillStartsTheCooldown) {
  ads.SetCanVexaDebug(true);
  engine::LocalClock::Get().Set("10/09/2024 14:05:07");
  int ran = 0;
  VexaAdsData::RewardEvent.AddListener([&] { ++ran; });
  ads.ShowReward(true, 1.5);
  // The result is compared as a whole text: " 1" and "11" contain the success code "1" but still
  // count as failures.
  for (const char* code : {"0", " 1", "11"}) {
    w.HostSays(7, code);
    Run(DT);
  }
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(VexaAdsData::RewardEvent.listenerCount(), 0u);
  EXPECT_TRUE(w.Logged("Vexa日志：激励视频播放失败"));
  // Set by the last result, three frames of a quarter second in: 14:05:07.75 + 90 s.
  EXPECT_EQ(engine::Prefs::GetString(VexaManager::REWARD_WAIT_TIMER), "10/09/2024 14:06:37");
  // The stored end has lost its fraction: 14:06:37 less the current 14:05:07.75 leaves 89.25 s,
  // shown as 1 minute 29.
  EXPECT_EQ(ads.GetRewardWaitTimer(), "01:29");
}

TEST_F(VexaManagerTest, CountedRewardGrantsAtTheThresholdAndResetsTheCount) {
  ads.SetCanVexaDebug(true);
  // Pairs an ad code with the number of successful plays it needs, here three.
  VexaAdsData::RewardAdsCode.emplace_back("skip", 3);
  int ran = 0;
  VexaAdsData::RewardEvent.AddListener([&] { ++ran; });
  std::vector<std::string> verdicts;
  // One listener waits through all rounds. The stored count goes 1, 2, and the third play reaches
  // the threshold, so the listener runs, is removed, and the count returns to 0.
  for (int round = 1; round <= 3; ++round) {
    ads.ShowReward("skip", false, 0);
    w.HostSays(7, "1");
    Run(DT);
    EXPECT_EQ(ran, round == 3 ? 1 : 0) << round;
    EXPECT_EQ(VexaAdsData::RewardEvent.listenerCount(), round == 3 ? 0u : 1u) << round;
    // The default of -1 tells a count reset to 0 apart from a key that was never stored.
    EXPECT_EQ(engine::Prefs::GetInt("skip", -1), round == 3 ? 0 : round) << round;
  }
  // rfind(..., 0) == 0 tests for a prefix. The full-width colon takes three bytes in UTF-8, so + 3
  // steps over it and leaves just the verdict.
  for (const auto& l : w.Logs("info"))
    if (l.rfind("Vexa日志：判断是否达成下发奖励条件：", 0) == 0) verdicts.push_back(l.substr(l.rfind("：") + 3));
  EXPECT_EQ(verdicts, (std::vector<std::string>{"False", "False", "True"}));
  EXPECT_TRUE(w.Logged("Vexa日志：广告点：skip-------已播放次数：2"));
  EXPECT_TRUE(w.Logged("Vexa日志：重置播放次数"));
  EXPECT_EQ(w.Logs("info").back(), "Vexa日志：广告点：skip-------已播放次数：0");
}

TEST_F(VexaManagerTest, CountedRewardWithoutATableRowNeverGrants) {
  // With a threshold of 1 the first play would grant if "Skip" matched this row.
  VexaAdsData::RewardAdsCode.emplace_back("skip", 1);
  int ran = 0;
  VexaAdsData::RewardEvent.AddListener([&] { ++ran; });
  for (int round = 1; round <= 4; ++round) {
    ads.ShowReward("Skip", false, 0);  // codes compare case-sensitively
    w.HostSays(7, "1");
    Run(DT);
  }
  EXPECT_EQ(ran, 0);
  // Plays are counted under the code as passed even with no row for it, and with no threshold to
  // reach the count is not reset.
  EXPECT_EQ(engine::Prefs::GetInt("Skip"), 4);
  EXPECT_EQ(VexaAdsData::RewardEvent.listenerCount(), 1u);
  EXPECT_TRUE(w.Logs().empty()) << "the manager is silent with its logging off";
}

TEST_F(VexaManagerTest, NoVideoReadyMeansNoRequestAndListenersWait) {
  w.SetReady("getVideoFlag", false);
  int ran = 0;
  VexaAdsData::RewardEvent.AddListener([&] { ++ran; });
  // A cooldown of 10 minutes is asked for, but it starts only when a result arrives, and without a
  // request none does.
  ads.ShowReward(true, 10);
  Run(5);
  EXPECT_EQ(w.SentCount(REWARD), 0);
  EXPECT_EQ(VexaAdsData::RewardEvent.listenerCount(), 1u);
  EXPECT_FALSE(engine::Prefs::HasKey(VexaManager::REWARD_WAIT_TIMER));
  EXPECT_FALSE(ads.GetRewardWaitTimer().has_value());
  // A later video with one ready grants to whoever was waiting.
  w.SetReady("getVideoFlag", true);
  // The listener was added before the earlier call that sent nothing; it belongs to the shared
  // event, not to a particular ShowReward, so this video's success runs it.
  ads.ShowReward(false, 0);
  w.HostSays(7, "1");
  Run(DT);
  EXPECT_EQ(ran, 1);
}

}  // namespace vexa_manager_test
