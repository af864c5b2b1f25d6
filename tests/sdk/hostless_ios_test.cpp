/*
 * Runs the SDK on a desktop build, where no phone host takes part, and then checks which
 * implementation each platform or explicit choice yields. Bus events and log lines are written
 * into one journal as they happen, so a test can compare their relative order as well as their
 * text. The facade, the ad placeholders and the bus listeners are driven through the same
 * singletons, which the base fixture resets before each test. The last test covers the iOS
 * implementation, which hands on just two kinds of ad.
 */
#include <functional>

#include "core/event_manager.h"
#include "sdk/ad_manager.h"
#include "sdk/ios_sdk_manager.h"
#include "sdk/sdk_interface_android.h"
#include "sdk/sdk_interface_default.h"
#include "sdk/sdk_interface_ios.h"
#include "sdk/sdk_manager.h"
#include "sdk_fixture.h"

namespace {

// Turns bus events into "event <n>" lines of the same journal the log lines go to.
struct BusJournal : IClientEventListener {
  // Must be set before the first event arrives, because the handler dereferences it unchecked; the
  // fixture points it at its own vector.
  std::vector<std::string>* lines = nullptr;
  void OnClientEventHandler(ClientEventType t, const ClientEventParams&) override {
    lines->push_back(std::string("event ") + ClientEventTypeName(t));
  }
};

// Shares one vector between the bus listener and the trace listener, so "event ShowBanner"
// followed by a log line proves the event was raised first.
class HostlessTest : public SdkTest {
 protected:
  HostlessTest() : SdkTest(engine::Platform::Desktop) {
    journal.lines = &lines;
    // Registration has to follow the base constructor, which releases the global objects and would
    // drop a bus filled earlier. The casts cover the enum values 0 to 5.
    for (int t = 0; t <= 5; ++t)
      GlobalObject<EventManager>::Instance().RegisterClientEventListener(static_cast<ClientEventType>(t), &journal);
    // Trace entries of other types are skipped, so the journal holds nothing but events and log
    // messages.
    engine_.trace().AddListener([this](const nlohmann::json& e) {
      if (e["type"] == "log") lines.push_back(e["message"]);
    });
  }
  std::vector<std::string> lines;
  BusJournal journal;
};

// Each case pairs a call with the exact journal it must leave. The flag getters answer true and
// leave it empty, while the ad calls with an event list that event ahead of their log line.
TEST_F(HostlessTest, EveryOperationLogsAndAdsRaiseTheirEventFirst) {
  ASSERT_NE(dynamic_cast<SDKInterfaceDefault*>(&sdk()), nullptr);
  PonaSDKInterface& s = sdk();
  struct Case {
    std::function<void()> call;
    std::vector<std::string> lines;
  } cases[] = {
      {[&] { s.Login(); }, {"登录/Login"}},
      {[&] { s.SwitchAccount(); }, {"切换账号/SwitchAccount"}},
      {[&] { s.Logout(); }, {"登出/Logout"}},
      {[&] { s.ShowBanner("m"); }, {"event ShowBanner", "显示横幅/ShowBanner:m"}},
      {[&] { s.HideBanner(); }, {"event HideBanner", "关闭横幅/HideBanner"}},
      {[&] { s.ShowSplash(); }, {"显示闪屏/ShowSplash"}},
      {[&] { EXPECT_TRUE(s.getIntersFlag()); }, {}},
      {[&] { s.ShowInters(); }, {"event ShowInter", "播放插屏广告/Play InterstitialAd  ads"}},
      {[&] { EXPECT_TRUE(s.getVideoFlag()); }, {}},
      {[&] { s.ShowReward(); }, {"event ShowVideo", "播放激励视频广告/Play RewardVideo ads"}},
      {[&] { EXPECT_TRUE(s.getBigNativeFlag()); }, {}},
      {[&] { s.showBigNative(); }, {"event ShowBigNative", "播放大图广告/showBigNative"}},
      {[&] { s.hideBigNative(); }, {"关闭大图广告/hideBigNative"}},
      {[&] { s.checkBigNative(); }, {"点击大图广告/checkBigNative"}},
      {[&] { s.Pay(6, "P1", "金币", "desc"); },
       {"支付/Pay==价格/Price6  产品Id/ProductId:P1  产品名称/ProductName:金币  产品描述/ProductDesc：desc"}},
      {[&] { s.SetPropDeliveredComplete("o"); }, {"分发道具完成：o"}},
      {[&] { s.Gift("g"); }, {"兑换礼品/Gift：g"}},
      {[&] { EXPECT_TRUE(s.isSupportExit()); }, {}},
      {[&] { s.Exit(); }, {"退出/Exit"}},
      {[&] { s.queryGameData("u"); }, {"查询游戏数据/queryGameData：u"}},
      {[&] { s.setGameArchive("1", "a"); }, {"游戏存档/Game save"}},
      {[&] { s.getGameArchive("1"); }, {"游戏读档/Game loading"}},
      {[&] { s.ClearGameArchive("1"); }, {"清理存档/Clear Game Archive"}},
      {[&] { s.Openforum(); }, {"打开论坛/Openforum"}},
      {[&] { s.OpenMoreGame(); }, {"打开更多游戏/OpenMoreGame"}},
      {[&] { s.UmCustomEvent("e"); }, {"打点调用/UmCustomEvent"}},
      {[&] { s.UmCustomEvents("k", "v"); }, {"多参数自定义打点/UmCustomEvents"}},
      {[&] { s.UmRegisterEvent("e"); }, {"注册打点/RegisterEven"}},
      {[&] { s.getBlockedWords("w"); }, {"敏感词检测/get Blocked Words"}},
      {[&] { EXPECT_EQ(s.requestChannelValue(), 0); }, {"渠道号/request Channel Value"}},
  };
  for (auto& c : cases) {
    // Without this, a case would also see the lines of the cases before it.
    lines.clear();
    c.call();
    EXPECT_EQ(lines, c.lines);
  }
  // The scripted host is installed here too, so empty records show that the hostless
  // implementation never reached it.
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(host->calls().empty());
}

// Login and Logout change IsLogin directly, and the OnLoginSuccess callback stays silent.
TEST_F(HostlessTest, LoginOnlySetsTheFlag) {
  bool fired = false;
  sdk().OnLoginSuccess = [&] { fired = true; };
  sdk().Login();
  EXPECT_TRUE(PonaSDKCallback::InitCallback().IsLogin);
  sdk().Logout();
  EXPECT_FALSE(PonaSDKCallback::InitCallback().IsLogin);
  EXPECT_FALSE(fired);
}

TEST_F(HostlessTest, PlaceholdersFollowTheFacade) {
  auto* display = engine_.CreateObject("ADManager")->AddComponent<ADManager>();
  engine::GameObject* placeholders[4];
  const char* names[] = {"banner", "inter", "video", "bigNative"};
  for (int i = 0; i < 4; ++i) {
    placeholders[i] = engine_.CreateObject(names[i]);
    // Starting inactive makes a later activeSelf() of true the work of the display.
    placeholders[i]->SetActive(false);
  }
  display->banner = placeholders[0];
  display->inter = placeholders[1];
  display->video = placeholders[2];
  display->bigNative = placeholders[3];
  // Gives the component a frame to start before the first ad call.
  engine_.RunFrames(1);
  SDKManager& m = SDKManager::Instance();
  m.ShowBanner("x");
  EXPECT_TRUE(placeholders[0]->activeSelf());
  m.HidenBanner();
  EXPECT_FALSE(placeholders[0]->activeSelf());
  m.ShowInters();
  m.ShowReward();
  m.ShowBigNative();
  engine_.RunFrames(3);
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(placeholders[i]->activeSelf()) << names[i];  // stay up

  // After the display is destroyed, the journal must be the sole listener left for ShowBanner; a
  // leftover entry would point to a dead component.
  engine_.Destroy(&display->gameObject());
  engine_.RunFrames(1);
  EXPECT_EQ(GlobalObject<EventManager>::Instance().Listeners(ClientEventType::ShowBanner),
            (std::vector<IClientEventListener*>{&journal}));
}

// The first three cases derive the implementation from the platform, and the last two show that an
// explicit choice overrides it: Desktop with Android chosen yields the Android class.
TEST_F(HostlessTest, ImplementationFollowsThePlatformUnlessChosen) {
  struct Case {
    engine::Platform platform;
    SdkChoice choice;
    std::function<bool(PonaSDKInterface&)> is;
  } cases[] = {
      {engine::Platform::Desktop, SdkChoice::ByPlatform, [](auto& s) { return dynamic_cast<SDKInterfaceDefault*>(&s); }},
      {engine::Platform::Android, SdkChoice::ByPlatform, [](auto& s) { return dynamic_cast<SDKInterfaceAndroid*>(&s); }},
      {engine::Platform::IOS, SdkChoice::ByPlatform, [](auto& s) { return dynamic_cast<SDKInterfaceIOS*>(&s); }},
      {engine::Platform::Desktop, SdkChoice::Android, [](auto& s) { return dynamic_cast<SDKInterfaceAndroid*>(&s); }},
      {engine::Platform::Android, SdkChoice::Hostless, [](auto& s) { return dynamic_cast<SDKInterfaceDefault*>(&s); }},
  };
  for (auto& c : cases) {
    engine_.app().platform = c.platform;
    // Choosing again after the platform change makes the next Instance() call reflect this case
    // instead of the previous one.
    PonaSDKInterface::Choose(c.choice);
    EXPECT_TRUE(c.is(sdk()));
    EXPECT_EQ(&sdk(), &PonaSDKInterface::Instance());
  }
}

TEST_F(HostlessTest, IosForwardsInterstitialAndVideoOnly) {
  PonaSDKInterface::Choose(SdkChoice::IOS);
  sdk().ShowBanner("x");
  // A banner request on iOS neither creates the manager object nor writes to the journal.
  EXPECT_EQ(engine_.Find("IOSSDKManager"), nullptr);
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(sdk().getBigNativeFlag());
  EXPECT_TRUE(sdk().getIntersFlag());
  EXPECT_EQ(sdk().requestChannelValue(), 0);
  // The first forwarded ad creates the manager object on demand, and the reward call below must
  // reuse it.
  sdk().ShowInters();
  engine::GameObject* entry = engine_.Find("IOSSDKManager");
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->scene(), engine::GameObject::kPersistentScene);
  sdk().ShowReward();
  EXPECT_EQ(&IOSSDKManager::Instance().gameObject(), entry);
  // One line for two calls: the interstitial leaves nothing in the journal, and neither ad raises
  // a bus event here.
  EXPECT_EQ(lines, (std::vector<std::string>{"IOS激励视频调用"}));
  // So the facade never asks an iOS build for a large native ad.
  SDKManager::Instance().ShowBigNative();
  // A large native ad that is really shown clears this flag, so it staying true proves the request
  // stopped at the negative answer.
  EXPECT_TRUE(VexaAdsData::CanShowBanner);
}

}  // namespace
