/*
 * Puts a chosen time in the local clock and an end time in the preferences, then checks what
 * GetRewardWaitTimer makes of the two: a minutes:seconds text up to and including the end, no
 * value afterwards. No ad is shown here. The tests write the REWARD_WAIT_TIMER key themselves,
 * month first, as in "12/31/2024 23:59:59".
 */
#include <gtest/gtest.h>

#include "ads/vexa_manager.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/local_clock.h"
#include "engine/runtime/preferences.h"

namespace {

class RewardCooldown : public ::testing::Test {
 protected:
  engine::EngineConfig Config() {
    engine::EngineConfig c;
    c.loadProjectSettings = false;
    return c;
  }
  std::vector<std::string> errors;  // outlives the engine, which may still log as it ends
  engine::Engine e{Config()};
  engine::LocalClock& clock = engine::LocalClock::Get();
  // Comes after `e` because members initialise in order of declaration: the manager lives on a
  // game object, so an engine has to exist before Instance() is called.
  VexaManager& ads = VexaManager::Instance();
};

TEST_F(RewardCooldown, NoStoredEndMeansNoText) {
  clock.Set("10/09/2024 14:05:07");
  EXPECT_FALSE(ads.GetRewardWaitTimer().has_value());
}

TEST_F(RewardCooldown, TextIsMinutesAndSecondsLeftWithoutHours) {
  engine::Prefs::SetString(VexaManager::REWARD_WAIT_TIMER, "10/09/2024 15:10:10");
  struct Case {
    const char* now;
    std::optional<std::string> text;
  } cases[] = {
      {"10/09/2024 14:05:07", "05:03"},  // 1 h 5 min 3 s left: the hour does not show
      {"10/09/2024 15:00:10", "10:00"},
      {"10/09/2024 15:10:09", "00:01"},
      {"10/09/2024 15:10:10", "00:00"},  // exactly at the end the cooldown still holds
      {"10/09/2024 15:10:11", std::nullopt},
      {"10/08/2024 15:10:10", "00:00"},  // a whole day left reads like none
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(clock.Set(c.now));
    EXPECT_EQ(ads.GetRewardWaitTimer(), c.text) << c.now;
  }
}

TEST_F(RewardCooldown, EndsStrictlyAfterTheStoredSecond) {
  engine::Prefs::SetString(VexaManager::REWARD_WAIT_TIMER, "12/31/2024 23:59:59");
  clock.Set("12/31/2024 23:59:58");
  clock.Advance(0.5);  // half a second left: no whole second shows
  EXPECT_EQ(ads.GetRewardWaitTimer(), "00:00");
  clock.Advance(0.5);
  EXPECT_EQ(ads.GetRewardWaitTimer(), "00:00");
  // One microsecond past 23:59:59 is enough to end the cooldown, so the comparison uses the
  // fraction of a second that the text drops.
  clock.Advance(0.000001);
  EXPECT_FALSE(ads.GetRewardWaitTimer().has_value());
}

TEST_F(RewardCooldown, UnreadableStoredEndIsReportedIgnoredAndKept) {
  e.trace().AddListener([&](const nlohmann::json& ev) {
    if (ev["type"] == "log" && ev["level"] == "error") errors.push_back(ev["message"]);
  });
  clock.Set("10/09/2024 14:05:07");
  // Year first and with dashes, unlike the month/day/year form the other tests store, so it cannot
  // be read as an end time.
  engine::Prefs::SetString(VexaManager::REWARD_WAIT_TIMER, "2024-10-09 14:10:00");
  EXPECT_FALSE(ads.GetRewardWaitTimer().has_value());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("VexaRewardAdsWaitTimer"), std::string::npos);
  EXPECT_EQ(engine::Prefs::GetString(VexaManager::REWARD_WAIT_TIMER), "2024-10-09 14:10:00");
}

}  // namespace
