/*
 * Checks how ChannelTestMode completes a scenario: which keys it adds, which it leaves alone, and
 * what its default host contains.
 */
#include <gtest/gtest.h>

#include "ads/channel_test_mode.h"

using json = nlohmann::json;

TEST(ChannelTestMode, FillsInOnlyWhatTheScenarioLeavesOpen) {
  struct Case {
    const char* what;
    json scenario;
    json expected;
  } cases[] = {
      {"nothing said: android in test mode", json::object(),
       {{"sdk", "android"}, {"host", ChannelTestMode::HostConfig()}}},
      {"a host answer changed, the rest kept", {{"host", {{"getVideoFlag", false}}}},
       {{"sdk", "android"}, {"host", ChannelTestMode::HostConfig({{"getVideoFlag", false}})}}},
      {"replies replace the whole list", {{"sdk", "android"}, {"host", {{"replies", json::array()}}}},
       {{"sdk", "android"}, {"host", ChannelTestMode::HostConfig({{"replies", json::array()}})}}},
      {"host-less starts at the bootstrap scene", {{"sdk", "hostless"}}, {{"sdk", "hostless"}, {"start_scene", 1}}},
      {"unless it says where", {{"sdk", "hostless"}, {"start_scene", 0}}, {{"sdk", "hostless"}, {"start_scene", 0}}},
      {"ios untouched", {{"sdk", "ios"}}, {{"sdk", "ios"}}},
      {"a bad host is left for the checks", {{"host", 3}}, {{"sdk", "android"}, {"host", 3}}},
  };
  // The expected hosts come from HostConfig() too, so this loop proves only the merging. The
  // default content is checked separately below.
  for (const auto& c : cases) EXPECT_EQ(ChannelTestMode::WithDefaults(c.scenario), c.expected) << c.what;
  json host = ChannelTestMode::HostConfig({{"getVideoFlag", false}});
  EXPECT_EQ(host["getVideoFlag"], false);
  // Stops the test before the list is indexed, since reading past the end of a non-const JSON
  // array would append nulls. Codes 1 and 5 are SendAndroid's Login and ShowRewardedVideo.
  ASSERT_GE(host["replies"].size(), 2u);
  EXPECT_EQ(host["replies"][0]["on"], 1) << "login first";
  EXPECT_EQ(host["replies"][1]["on"], 5) << "then the rewarded video";
  // Scripted replies must use the typed form, with both keys, and not raw data.
  for (const auto& r : host["replies"]) EXPECT_TRUE(r.contains("type") && r.contains("msg")) << r.dump();
}
