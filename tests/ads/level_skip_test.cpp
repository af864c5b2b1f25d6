/*
 * Plays the skip button of the level-end panels against a scripted host, from the click through
 * the rewarded video request to the host's answer and the level change. The fixture starts the
 * game at level 1, and each test then decides what the host says. Saved level, active scene and
 * the number of reward listeners show the outcome.
 */
#include <gtest/gtest.h>

#include "ads_world.h"
#include "engine/runtime/preferences.h"
#include "engine/ui/ui.h"
#include "game/level/level_manager.h"

namespace level_skip_test {

constexpr int REWARD = 5;
constexpr float DT = 0.125f;

// The real bootstrap scene and levels, at level 1, with the level-end panels' skip buttons.
class LevelSkip : public ::testing::Test {
 protected:
  void SetUp() override {
    // Written before the scene loads, so that the start-up reads level 1 and not a default.
    w.e.prefs().SetInt("LEVEL", 1);
    w.e.prefs().SetInt("DISPLAYED_LEVEL", 1);
    std::string err;
    ASSERT_TRUE(w.e.LoadBuildList(err) && w.e.LoadSceneNow(1, err)) << err;
    Run(0.5);
    // Level 1 is build index 2, so a level's scene is its number plus one.
    ASSERT_EQ(w.e.activeScene().buildIndex, 2);
  }
  void Run(double s) { w.e.RunSeconds(s, DT); }
  // Ends the level as lost or won and clicks the panel's skip button.
  void AskForSkip(bool afterWin) {
    if (afterWin) LevelManager::Instance()->ShowWin();
    else LevelManager::Instance()->ShowLose();
    // The win panel's button needs over three seconds before it is clicked, the lose panel's just
    // one frame.
    Run(afterWin ? 3.25 : DT);
    std::string err;
    ASSERT_TRUE(engine::UI::ClickByName(afterWin ? "WinSkipButton" : "LoseSkipButton", err)) << err;
  }
  AdsWorld w;
};

class GrantedSkip : public LevelSkip, public ::testing::WithParamInterface<bool> {};

TEST_P(GrantedSkip, AdvancesOneAfterALossAndTwoAfterAWin) {
  bool afterWin = GetParam();
  AskForSkip(afterWin);
  EXPECT_EQ(w.SentCount(REWARD), 1);
  // Type 7 answers the video request: "1" grants the reward and "0" declines it.
  w.HostSays(7, "1");
  Run(0.5);
  // From level 1 a loss leads to level 2 in scene 3, and a win to level 3 in scene 4.
  int expected = afterWin ? 3 : 2;
  EXPECT_EQ(engine::Prefs::GetInt("LEVEL"), expected) << afterWin;
  EXPECT_EQ(engine::Prefs::GetInt("DISPLAYED_LEVEL"), expected) << afterWin;
  EXPECT_EQ(w.e.activeScene().buildIndex, expected + 1) << afterWin;
  // A listener left behind would also react to the next reward, which could belong to another
  // button.
  EXPECT_EQ(VexaAdsData::RewardEvent.listenerCount(), 0u);
  EXPECT_FALSE(engine::Prefs::HasKey("VexaRewardAdsWaitTimer")) << "a skip starts no cooldown";
}
INSTANTIATE_TEST_SUITE_P(LevelSkip, GrantedSkip, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "AfterWin" : "AfterLoss"; });

TEST_F(LevelSkip, DeclinedVideoLeavesTheLevelAndDropsTheListener) {
  AskForSkip(false);
  w.HostSays(7, "0");
  Run(0.5);
  EXPECT_EQ(engine::Prefs::GetInt("LEVEL"), 1);
  EXPECT_EQ(w.e.activeScene().buildIndex, 2);
  EXPECT_TRUE(w.e.Find("LosePanel")) << "the panel stays on screen";
  EXPECT_EQ(VexaAdsData::RewardEvent.listenerCount(), 0u);
}

TEST_F(LevelSkip, NoVideoReadyLeavesTheSkipWaiting) {
  w.SetReady("getVideoFlag", false);
  AskForSkip(true);
  Run(10);
  EXPECT_EQ(w.SentCount(REWARD), 0);
  // With no video there is no answer either, so the listener stays registered and the level is
  // unchanged even after ten seconds.
  EXPECT_EQ(VexaAdsData::RewardEvent.listenerCount(), 1u);
  EXPECT_EQ(engine::Prefs::GetInt("LEVEL"), 1);
  EXPECT_EQ(w.e.activeScene().buildIndex, 2);
}

}  // namespace level_skip_test
