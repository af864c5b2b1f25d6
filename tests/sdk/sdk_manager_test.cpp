/*
 * Drives the SDK facade over the scripted Android host and checks what reaches the host, in which
 * order, and which shared flags change. The facade adds rules of its own between game and SDK:
 * payment needs a login, ads need a positive answer from the host, and banner and large native ad
 * keep flags about each other. Further fixtures cover the desktop, where the exit keys must stay
 * quiet, and the iOS receiver, which turns named messages into SDK callbacks.
 */
#include "core/event_manager.h"
#include "engine/input/input.h"
#include "sdk/ios_dorna_call_back.h"
#include "sdk/sdk_manager.h"
#include "sdk_fixture.h"

namespace {

// Writes into the same journal as the trace listener of its test, so the event can be ordered
// against the messages sent.
struct ReturnGameProbe : IClientEventListener {
  std::vector<std::string>* journal = nullptr;
  void OnClientEventHandler(ClientEventType, const ClientEventParams&) override { journal->push_back("ReturnGame"); }
};

class SDKManagerTest : public SdkTest {
 protected:
  SDKManager& manager() { return SDKManager::Instance(); }
};

// The first Instance() call builds a persistent object and also the QelReceive object that host
// messages are addressed to.
TEST_F(SDKManagerTest, InstanceCreatesItsObjectAndTheReceiver) {
  SDKManager& m = manager();
  EXPECT_EQ(&m, &SDKManager::Instance());
  EXPECT_EQ(m.gameObject().name(), "SDKManager");
  EXPECT_EQ(m.gameObject().scene(), engine::GameObject::kPersistentScene);
  EXPECT_NE(engine_.Find("QelReceive"), nullptr);
  engine_.RunFrames(1);  // registers for ReturnGame before its first frame
  EXPECT_EQ(GlobalObject<EventManager>::Instance().Listeners(ClientEventType::ReturnGame),
            (std::vector<IClientEventListener*>{&m}));
  // Destruction takes effect during the next frame, and the manager must then have left the bus.
  engine_.Destroy(&m.gameObject());
  engine_.RunFrames(1);
  EXPECT_TRUE(GlobalObject<EventManager>::Instance().Listeners(ClientEventType::ReturnGame).empty());
}

// Logged out, Pay sends the login message "1|" in place of the payment. Once IsLogin is set, the
// same call sends code 2 with the product as JSON, and a further Login only logs that the player
// is already logged in.
TEST_F(SDKManagerTest, PaymentBeforeLoginTurnsIntoALoginRequest) {
  manager().Pay(1, "Coin1", "default", "default");
  EXPECT_EQ(Sent(), (std::vector<std::string>{"1|"}));
  PonaSDKCallback::InitCallback().IsLogin = true;
  // Sent() is computed from `events`, so clearing them leaves just the messages of the next step.
  events.clear();
  manager().Pay(1, "Coin1", "default", "default");
  EXPECT_EQ(Sent(), (std::vector<std::string>{R"(2|{"Price":1,"ProductId":"Coin1","ProductName":"default","ProductDesc":"default"})"}));
  events.clear();
  manager().Login();
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Logs("info"), (std::vector<std::string>{"玩家已经登录"}));
}

// Showing a banner clears CanShowBigNative, and showing a large native ad clears CanShowBanner.
// The facade only keeps these flags and does not obey them itself: the large native request goes
// out although CanShowBigNative is already false.
TEST_F(SDKManagerTest, BannerAndLargeNativeKeepTheExclusionFlags) {
  host->SetAnswer("getBigNativeFlag", true);
  manager().ShowBanner("b");
  manager().ShowBigNative();
  EXPECT_FALSE(VexaAdsData::CanShowBigNative);
  EXPECT_FALSE(VexaAdsData::CanShowBanner);
  manager().HideBigNative();
  EXPECT_TRUE(VexaAdsData::CanShowBanner);
  // Forced to false so that the true expected below can only come from HidenBanner.
  VexaAdsData::CanShowBigNative = false;
  manager().HidenBanner();  // even with no banner showing
  EXPECT_TRUE(VexaAdsData::CanShowBigNative);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"4|b", "19|", "16|", "14|"}));

  // With no large native ad ready, the request ends at the query: nothing is sent and
  // CanShowBanner keeps its value.
  host->SetAnswer("getBigNativeFlag", false);
  events.clear();
  manager().ShowBigNative();
  EXPECT_TRUE(VexaAdsData::CanShowBanner);
  EXPECT_EQ(HostTraffic(), (std::vector<std::string>{"getBigNativeFlag=false"}));
}

TEST_F(SDKManagerTest, AdsAreRequestedOnlyWhenTheHostSaysTheyAreReady) {
  std::vector<std::string> journal;
  ReturnGameProbe probe;
  probe.journal = &journal;
  GlobalObject<EventManager>::Instance().RegisterClientEventListener(ClientEventType::ReturnGame, &probe);
  manager().ShowReward();
  manager().ShowInters();
  // Unless told otherwise, the scripted host answers false here, so both calls end after one query
  // each.
  EXPECT_EQ(HostTraffic(), (std::vector<std::string>{"getVideoFlag=false", "getIntersFlag=false"}));
  EXPECT_TRUE(journal.empty());

  host->SetAnswer("getVideoFlag", true);
  host->SetAnswer("getIntersFlag", true);
  // Records sends in the probe's journal. ReturnGame must precede message 5 of the rewarded video,
  // while the interstitial sends 3 without raising the event.
  engine_.trace().AddListener([&](const nlohmann::json& e) {
    if (e["type"] == "host_out") journal.push_back("sent " + std::to_string(e["code"].get<int>()));
  });
  events.clear();
  manager().ShowReward();
  manager().ShowInters();
  EXPECT_EQ(journal, (std::vector<std::string>{"ReturnGame", "sent 5", "sent 3"}));
  // The probe is a local, so it has to leave the bus before it goes out of scope.
  GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(ClientEventType::ReturnGame, &probe);
}

// An empty blocked-words query is replaced by "default"; the other arguments are passed on.
// Archive calls join slot and data with an underscore, so "1" and "x" give "1_x", and both
// analytics calls share code 20.
TEST_F(SDKManagerTest, ForwardsTheRestAndDefaultsEmptyBlockedWords) {
  host->SetAnswer("requestChannelValue", 12);
  SDKManager& m = manager();
  m.getBlockedWords("");
  m.getBlockedWords("abc");
  m.switchAccount();
  m.Logout();
  m.GetGift("G1");
  m.SetPropDeliveredComplete("o1");
  m.QueryGameDate("u");
  m.setGameArchive("1", "x");
  m.getGameArchive("1");
  m.ClearGameArchive("1");
  m.UmCustomEvent("e");
  m.UmCustomEvents("k", "v");
  m.ShowSplash();
  m.Exit();
  // The channel number is the return value of a direct call, so it adds no entry to the list of
  // messages below.
  EXPECT_EQ(m.requestChannelValue(), 12);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"30|default", "30|abc", "22|", "23|", "6|G1", "7|o1", "12|u", "25|1_x",
                                              "26|1", "31|1", "20|e", "20|k v", "11|", "8|"}));
}

// The exit message 8 follows the key going down, not the key being held: two frames with Escape
// down produce one message, and Home then adds the second.
TEST_F(SDKManagerTest, BackAndHomeKeysExitOnAndroid) {
  manager();
  engine_.RunFrames(1);
  engine::Input::PressKey(engine::KeyCode::Escape);
  engine_.RunFrames(1);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"8|"}));
  engine_.RunFrames(1);  // held, not down again
  engine::Input::ReleaseKey(engine::KeyCode::Escape);
  engine::Input::PressKey(engine::KeyCode::Home);
  engine_.RunFrames(1);
  EXPECT_EQ(Sent(), (std::vector<std::string>{"8|", "8|"}));
}

class SDKManagerDesktopTest : public SdkTest {
 protected:
  SDKManagerDesktopTest() : SdkTest(engine::Platform::Desktop) {}
};

TEST_F(SDKManagerDesktopTest, BackKeyDoesNothingOnTheDesktop) {
  // The Android implementation is chosen on purpose: an exit request would then appear in Sent(),
  // so the empty list proves that the platform check stopped it.
  PonaSDKInterface::Choose(SdkChoice::Android);
  SDKManager::Instance();
  engine_.RunFrames(1);
  engine::Input::PressKey(engine::KeyCode::Escape);
  engine::Input::PressKey(engine::KeyCode::Home);
  engine_.RunFrames(2);
  EXPECT_TRUE(Sent().empty());
}

// The receiver's object is created by hand under the name that Send() addresses, because messages
// find their target by object name.
class IosDornaCallBackTest : public SdkTest {
 protected:
  IosDornaCallBackTest() : SdkTest(engine::Platform::IOS) {
    callback = engine_.CreateObject("IosCallBack")->AddComponent<IosDornaCallBack>();
  }
  void Send(const char* op, const char* msg) {
    engine_.PostMessage("IosCallBack", op, msg);
    engine_.RunFrames(1);
  }
  IosDornaCallBack* callback;
};

TEST_F(IosDornaCallBackTest, LoginStoresTheLogoKeyBeforeFiringTheCallback) {
  std::vector<std::string> seen;
  // -1 stands for an absent key, so each entry records what was stored at the moment the callback
  // ran.
  sdk().OnLoginSuccess = [&] { seen.push_back("success Logo=" + std::to_string(engine::Prefs::GetInt("Logo", -1))); };
  sdk().OnLoginFail = [&] { seen.push_back("fail Logo=" + std::to_string(engine::Prefs::GetInt("Logo", -1))); };
  // The object moves to the persistent scene once the component has had its first frame.
  engine_.RunFrames(1);
  EXPECT_EQ(callback->gameObject().scene(), engine::GameObject::kPersistentScene);

  // The failed login must leave the key absent, giving "fail Logo=-1". After "200" the key already
  // reads 100 inside the callback, so game code may rely on it there.
  Send("LogoInCallBack", "404");
  Send("LogoInCallBack", "200");
  EXPECT_EQ(seen, (std::vector<std::string>{"fail Logo=-1", "success Logo=100"}));
  EXPECT_TRUE(PonaSDKCallback::InitCallback().IsLogin);
  EXPECT_EQ(Logs("info"), (std::vector<std::string>{"回调登录失败", "回调登录成功"}));
}

TEST_F(IosDornaCallBackTest, LogoutVideoAndUserId) {
  std::vector<std::string> seen;
  sdk().OnLoginOut = [&] { seen.push_back("out Logo=" + std::to_string(engine::Prefs::GetInt("Logo", -1))); };
  sdk().OnRewardVideo = [&](const std::string& c) { seen.push_back("video " + c); };
  // Guarantees one known info line at the front. The comparison below skips exactly one entry, so
  // an earlier info line would shift it.
  engine::Log::Info("mark");
  // Logout stores 0 before its callback runs and does not use the message text.
  Send("LogoOutCallBack", "ignored");
  Send("ShowVideoCallBack", "1");
  Send("GetUID", "ios-9");
  EXPECT_EQ(seen, (std::vector<std::string>{"out Logo=0", "video 1"}));
  EXPECT_EQ(SDKManager::Instance().uid, "ios-9");
  std::vector<std::string> logs = Logs("info");
  EXPECT_EQ(std::vector<std::string>(logs.begin() + 1, logs.end()),
            (std::vector<std::string>{"回调登出", "播放激励视频回调", "uid为ios-9"}));
}

}  // namespace
