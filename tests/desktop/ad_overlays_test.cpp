// The test-mode ads shown on the desktop follow the host messages they answer, and closing a
// rewarded video early ends it as a failure instead of its scripted success.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/desktop/ad_overlays.h"
#include "app/game_session.h"
#include "engine/platform/host_service.h"

namespace {

using nlohmann::json;

json Out(int code) { return {{"type", "host_out"}, {"code", code}, {"payload", ""}}; }
json In(const std::string& payload) {
  return {{"type", "host_in"}, {"object", "QelReceive"}, {"operation", "recieveMessageFromAndroid"}, {"payload", payload}};
}

TEST(AdOverlays, EachOverlayFollowsTheMessagesItAnswers) {
  desktop::AdOverlays ads;
  struct Step {
    json event;
    bool banner, interstitial, native, rewarded;
  } steps[] = {
      {Out(4), true, false, false, false},    // show banner
      {Out(19), true, false, true, false},    // show the large native ad
      {Out(14), false, false, true, false},   // hide banner
      {Out(5), false, false, true, true},     // show a rewarded video
      {In(R"({"msg":"1","type":7})"), false, false, true, false},  // its result ends it
      {Out(16), false, false, false, false},  // hide the large native ad
      {Out(3), false, true, false, false},    // an interstitial, until its close button
      {In(R"({"msg":"x","type":2})"), false, true, false, false},  // other messages change nothing
  };
  for (const Step& s : steps) {
    ads.OnTrace(s.event);
    EXPECT_EQ(ads.banner(), s.banner) << s.event;
    EXPECT_EQ(ads.interstitial(), s.interstitial) << s.event;
    EXPECT_EQ(ads.native(), s.native) << s.event;
    EXPECT_EQ(ads.rewarded(), s.rewarded) << s.event;
  }
  EXPECT_TRUE(ads.modal());
  EXPECT_TRUE(ads.Press({10, 10}, 540, 960)) << "a press beside the close button stays on the ad";
  EXPECT_TRUE(ads.interstitial());
}

TEST(AdOverlays, ClosingARewardedVideoEarlyDropsItsSuccessAndReportsAFailure) {
  app::GameSession session;
  engine::Engine& e = session.engine();
  auto& host = e.Service<engine::HostService>();
  std::vector<std::string> delivered;
  e.trace().AddListener([&](const json& j) {
    if (j.value("type", "") == "host_in") delivered.push_back(j.value("payload", ""));
  });
  desktop::AdOverlays ads;
  ads.Attach(e);
  host.ScheduleReply(e.time().unscaledTime + 3.0, "QelReceive", "recieveMessageFromAndroid", R"({"msg":"1","type":7})");
  host.ScheduleReply(e.time().unscaledTime + 3.0, "QelReceive", "recieveMessageFromAndroid", R"({"msg":"u","type":2})");
  ads.OnTrace(Out(5));
  EXPECT_EQ(ads.rewardSecondsLeft(), 3) << "the countdown runs to the scripted result";

  // The close button sits at the top right; the middle of the screen is the video.
  EXPECT_TRUE(ads.Press({270, 480}, 540, 960));
  EXPECT_TRUE(ads.rewarded());
  EXPECT_TRUE(ads.Press({500, 930}, 540, 960));
  EXPECT_FALSE(ads.rewarded());
  EXPECT_EQ(host.pendingReplies(), 1u) << "only the video's own result is dropped";

  e.Frame(1.f / 60);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(json::parse(delivered[0]), json::parse(R"({"msg":"0","type":7})"));
  EXPECT_FALSE(ads.rewarded());
}

}  // namespace
