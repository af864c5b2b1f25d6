/*
 * Plays the startup scene frame by frame against a scripted host and checks how a login answer
 * becomes a scene load. The gate sends the login request, the host's reply comes back as a typed
 * message, and the SDK callback sets or clears IsLogin and logs a line in Chinese and in English.
 * A success also loads scene 1. The tests look at the messages sent to the host, the recorded
 * engine events and the active scene, so Start must come before any Run.
 */
#include <gtest/gtest.h>

#include "ads/first_in.h"
#include "ads_world.h"
#include "engine/runtime/time.h"

namespace startup_gate_test {

constexpr int LOGIN = 1, BANNER = 4;
// A power of two, so the waits below add up exactly to whole frames: 1.375 s is 11 of them.
constexpr float DT = 0.125f;

// The real startup scene from the real build list, with the host answering a login request
// with `answer` (a host message type) a fifth of a second later.
class StartupGate : public ::testing::Test {
 protected:
  void Start(int answer) {
    w.host->AddReply({LOGIN, 0.2, "QelReceive", "recieveMessageFromAndroid",
                      nlohmann::json{{"type", answer}, {"msg", "player-7"}}.dump()});
    std::string err;
    ASSERT_TRUE(w.e.LoadBuildList(err) && w.e.LoadSceneNow(0, err)) << err;
  }
  void Run(double s) { w.e.RunSeconds(s, DT); }
  // Build indices in the order the scenes were loaded; the startup scene loaded by Start is the
  // first entry, 0.
  std::vector<int> LoadedScenes() const {
    std::vector<int> out;
    for (const auto& ev : w.events)
      if (ev["type"] == "scene") out.push_back(ev["index"]);
    return out;
  }
  bool LoggedIn() { return PonaSDKCallback::InitCallback().IsLogin; }
  AdsWorld w;
};

TEST_F(StartupGate, LoginSuccessLoadsTheBootstrapScene) {
  Start(2);
  Run(DT);
  EXPECT_EQ(w.Sent(), (std::vector<std::pair<int, std::string>>{{BANNER, "0"}})) << "the age notice starts the poll";
  EXPECT_EQ(engine::Time::targetFrameRate(), 60);
  EXPECT_EQ(engine::Time::vSyncCount(), 0);
  Run(1.375);  // 1.5 s into the scene: the logo is still up
  EXPECT_EQ(w.e.FindIncludingInactive("FirstIn")->activeSelf(), false) << "the gate waits for the logo";
  Run(DT);  // the timed event wakes the gate; it asks for login half a second after its first frame
  EXPECT_TRUE(w.e.Find("FirstIn"));
  Run(0.5);
  EXPECT_EQ(w.SentCount(LOGIN), 0);
  // The total is 2.125 s before this frame, with no request yet, and 2.25 s after it, with the
  // request sent.
  Run(DT);
  EXPECT_EQ(w.SentCount(LOGIN), 1);
  EXPECT_EQ(w.e.activeScene().buildIndex, 0);
  // Leaves room for the host's 0.2 s delay and for the scene load that follows the answer.
  Run(0.5);
  EXPECT_TRUE(LoggedIn());
  // Bootstrap may already have moved on to a later scene, so the active index only has to be 1 or
  // more; the second recorded load shows that bootstrap came first.
  EXPECT_EQ(w.e.activeScene().buildIndex >= 1, true);
  EXPECT_EQ(LoadedScenes().at(1), 1);
  auto logs = w.Logs("info");
  auto at = std::find(logs.begin(), logs.end(), "登录成功,进入游戏...");
  ASSERT_NE(at, logs.end());
  EXPECT_EQ(*(at + 1), "Login successful, enter the game...");
  EXPECT_TRUE(w.e.Find("FirstIn")) << "the gate survives the load";

  // About 8.75 s in all: the poll has fired in the first frame and once more 8 s later, and a
  // third banner is not due until about 16 s.
  Run(6);
  EXPECT_EQ(w.SentCount(BANNER), 2) << "the poll goes on across loads, every 8 seconds";
  // The count before the message is the index of the first load after it, whatever else gets
  // loaded in the same frame.
  size_t before = LoadedScenes().size();
  w.HostSays(2);  // every login success loads the bootstrap scene again
  Run(DT);
  EXPECT_EQ(LoadedScenes().at(before), 1);
}

TEST_F(StartupGate, LoginFailureStaysOnTheStartupScene) {
  Start(3);
  Run(DT);  // the scene's first frame
  // Brings the total to 3.0 s, but only 2.875 s after the first frame, so the notice is still up;
  // the next frame completes its 3 seconds.
  Run(2.875);
  EXPECT_TRUE(w.e.Find("AgeTips"));
  Run(0.125);
  EXPECT_FALSE(w.e.Find("AgeTips")) << "the notice goes 3 seconds in, login or not";
  Run(10);
  EXPECT_EQ(w.Logs("error"), (std::vector<std::string>{"登录失败！", "Login failed!"}));
  EXPECT_EQ(w.e.activeScene().buildIndex, 0);
  EXPECT_EQ(w.SentCount(LOGIN), 1) << "nothing retries";
  EXPECT_FALSE(LoggedIn());
}

TEST_F(StartupGate, NoLoginRequestWhenOneIsInForce) {
  Start(2);
  // Set before the gate wakes, at about 1.6 s, so the gate finds a login in force and sends
  // nothing. With no answer to react to, no second scene loads.
  PonaSDKCallback::InitCallback().IsLogin = true;
  Run(5);
  EXPECT_EQ(w.SentCount(LOGIN), 0);
  EXPECT_EQ(LoadedScenes(), (std::vector<int>{0}));
}

TEST_F(StartupGate, OtherSdkEventsOnlyLogAndClearTheLoginFlag) {
  Start(2);
  Run(3);
  ASSERT_TRUE(LoggedIn());
  struct Case {
    int type;
    std::vector<std::string> lines;
    const char* level;
    bool loggedInAfter;
  } cases[] = {
      {0, {"初始化成功，登录游戏", "SDK Initialization succeeded. Login to the game"}, "info", true},
      {1, {"SDK初始化失败！", "SDK initialization failed!"}, "error", true},
      {10, {"切换账号成功！", "Account switching succeeded"}, "error", false},
      {9, {"登出账号成功！", "Account logout succeeded"}, "error", false},
  };
  for (const auto& c : cases) {
    // Set anew for each case: type 10 clears the flag, and type 9 has to be seen clearing it by
    // itself.
    PonaSDKCallback::InitCallback().IsLogin = true;
    w.events.clear();
    w.HostSays(c.type);
    Run(DT);
    auto logs = w.Logs(c.level);
    // The two lines must be neighbours and in this order, but other log lines may stand around
    // them.
    EXPECT_NE(std::search(logs.begin(), logs.end(), c.lines.begin(), c.lines.end()), logs.end()) << c.type;
    EXPECT_EQ(LoggedIn(), c.loggedInAfter) << c.type;
  }
  EXPECT_EQ(w.SentCount(LOGIN), 1) << "nothing asks for a new login";
}

}  // namespace startup_gate_test
