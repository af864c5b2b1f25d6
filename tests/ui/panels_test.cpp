// The SDK test panels against the Android implementation over a scripted host: what each
// button sends, how answers change the coin counter and what they log, tab switching, and
// the main panel's slots and scene moves.
#include <gtest/gtest.h>

#include "../ads/ads_world.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "sdk/pona_sdk_callback.h"
#include "ui/canvas_manager.h"
#include "ui/main_panel.h"
#include "ui/pay_panel.h"

namespace {

using json = nlohmann::json;
using Lines = std::vector<std::string>;
// Codes of messages sent to the host. Answers from the host use a separate numbering: 7 sent
// confirms a paid order, while an answer of type 7 reports a rewarded video.
constexpr int LOGIN = 1, PAY = 2, GIFT = 6, PAY_OK = 7;

// Id and name are the same string, so a scene reference "@PayCoin1" and a lookup by name reach the
// same object.
json ButtonObject(const std::string& id) { return {{"id", id}, {"name", id}, {"components", {{{"type", "Button"}}}}}; }

// Objects named after the fields that refer to them, plus the panel that refers to them all.
json PanelScene(const std::string& type, const std::vector<std::string>& buttons, json extra = json::array(),
                json settings = json::object()) {
  // Starts from the caller's extra objects, then adds one button per name and points the panel
  // field of that name at it. A button called "PayCoin1" yields the setting PayCoin1 =
  // "@PayCoin1", so the names must match the panel's fields exactly.
  json objects = extra;
  for (const auto& b : buttons) {
    objects.push_back(ButtonObject(b));
    settings[b] = "@" + b;
  }
  objects.push_back({{"id", "panel"}, {"name", type}, {"components", {{{"type", type}, {"settings", settings}}}}});
  return {{"objects", objects}};
}

// Tests place their own panel and then act through Click and Answer, each of which runs a frame so
// that its effects are visible on return.
class Panels : public ::testing::Test {
 protected:
  // The button must exist and be findable, because the result of Find is used unchecked. Click()
  // has to report true, so a button that refuses the click fails the test instead of passing
  // silently.
  void Click(const std::string& button) {
    auto* b = w.e.Find(button)->GetComponent<engine::Button>();
    ASSERT_TRUE(b->Click()) << button;
    w.e.RunFrames(1);
  }
  void Answer(int type, const std::string& msg) {
    // The answer is queued first and reaches the callbacks in the following frame.
    w.HostSays(type, msg);
    w.e.RunFrames(1);
  }
  // Sets the flag directly, so changing the login state adds no traffic to the messages under
  // test.
  void LogIn(bool on) { PonaSDKCallback::InitCallback().IsLogin = on; }
  // Log lines written since the last call.
  Lines NewLogs() {
    // Each call moves the mark to the end of the log. With three lines already seen and five
    // written, it returns the last two. Calling it without using the result discards everything
    // logged so far.
    Lines all = w.Logs();
    Lines fresh(all.begin() + static_cast<long>(seen_), all.end());
    seen_ = all.size();
    return fresh;
  }
  AdsWorld w;

 private:
  size_t seen_ = 0;
};

// Adds the coin label and the gift field, which are no buttons and so need their own objects and
// settings.
class PayPanels : public Panels {
 protected:
  void SetUp() override {
    json extra = {{{"id", "CoinSum"}, {"name", "CoinSum"}, {"components", {{{"type", "Text"}}}}},
                  {{"id", "Gift"}, {"name", "Gift"}, {"components", {{{"type", "InputField"}}}}}};
    w.Place(PanelScene("PayPanel", {"PayCoin1", "PayCoin5", "ResertButton", "ExchangeButton"}, extra,
                       {{"CoinSum", "@CoinSum"}, {"GetGiftInputField", "@Gift"}}));
    // The panel gets its first frame before the tests click buttons or send answers.
    w.e.RunFrames(1);
    pay = w.e.Find("PayPanel")->GetComponent<PayPanel>();
    label = w.e.Find("CoinSum")->GetComponent<engine::Text>();
  }
  static std::string PayAnswer(int code, const std::string& product, const std::string& order) {
    // The answer travels as JSON text inside the message string, hence the dump.
    return json{{"payResult", code}, {"productId", product}, {"orderId", order}}.dump();
  }
  PayPanel* pay = nullptr;
  engine::Text* label = nullptr;
};

TEST_F(PayPanels, PaymentWhileLoggedOutAsksForLoginFirst) {
  LogIn(false);
  Click("PayCoin5");
  // The click sent a login request and did not remember the payment, so the player has to click
  // again after logging in.
  EXPECT_EQ(w.SentCodes(), (std::vector<int>{LOGIN})) << "no payment while logged out";
  LogIn(true);
  Click("PayCoin5");
  Click("PayCoin1");
  auto sent = w.Sent();
  // Three messages in total: the login from the first click, then the two payments. The sizes must
  // be checked first because the lines below index into the list.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[1], (std::pair<int, std::string>{PAY, R"({"Price":5,"ProductId":"Coin5","ProductName":"default","ProductDesc":"default"})"}));
  EXPECT_EQ(sent[2].second, R"({"Price":1,"ProductId":"Coin1","ProductName":"default","ProductDesc":"default"})");
}

// The counter carries over from row to row: Coin5 gives 5, Coin1 makes it 6, and Gem leaves it at
// 6. A paid product that is unknown to the counter is still logged and confirmed, result 1 only
// logs a failure, and result 2 does nothing.
TEST_F(PayPanels, PayAnswers) {
  struct Case {
    int code;
    std::string product;
    // Running total after the row, not the amount the row adds.
    int coins;
    Lines logs;
    bool confirmed;
  } cases[] = {
      {0, "Coin5", 5, {"支付成功", "Payment successful"}, true},
      {0, "Coin1", 6, {"支付成功", "Payment successful"}, true},
      {0, "Gem", 6, {"支付成功", "Payment successful"}, true},
      {1, "Coin5", 6, {"支付失败", "Payment failed"}, false},
      {2, "Coin5", 6, {}, false},
  };
  // Drops the lines written during setup so that the first row sees just its own.
  NewLogs();
  for (const Case& c : cases) {
    // Taken before each answer, so a confirmation is recognised as exactly one additional message.
    size_t before = w.Sent().size();
    Answer(5, PayAnswer(c.code, c.product, "order-9"));
    EXPECT_EQ(pay->CoinCount, c.coins) << c.code << " " << c.product;
    EXPECT_EQ(NewLogs(), c.logs) << c.code << " " << c.product;
    auto sent = w.Sent();
    if (c.confirmed) {
      ASSERT_EQ(sent.size(), before + 1);
      // The confirmation returns the order id, not the product id.
      EXPECT_EQ(sent.back(), (std::pair<int, std::string>{PAY_OK, "order-9"}));
    } else {
      EXPECT_EQ(sent.size(), before);
    }
  }
  EXPECT_EQ(label->text(), "6");
}

// Two conditions guard the counter: the message must be "success" and the prop type "golds". A
// successful redeem of gems therefore logs success without adding anything.
TEST_F(PayPanels, RedeemAnswersGiftsAndReset) {
  NewLogs();
  Answer(6, json{{"propNumber", 30}, {"propType", "golds"}, {"msg", "success"}}.dump());
  EXPECT_EQ(pay->CoinCount, 30);
  EXPECT_EQ(label->text(), "30");
  Answer(6, json{{"propNumber", 7}, {"propType", "gems"}, {"msg", "success"}}.dump());
  Answer(6, json{{"propNumber", 30}, {"propType", "golds"}, {"msg", "used"}}.dump());
  EXPECT_EQ(pay->CoinCount, 30) << "other prop types and failed redeems leave the counter";
  EXPECT_EQ(NewLogs(), (Lines{"道具下放成功", "道具下放成功", "道具下放失败"}));
  // The counter stands at 30, so adding 2147483647 would exceed the range of int; the sum is held
  // at the maximum.
  Answer(6, json{{"propNumber", 2147483647}, {"propType", "golds"}, {"msg", "success"}}.dump());
  EXPECT_EQ(pay->CoinCount, 2147483647) << "saturates instead of wrapping";

  Click("ExchangeButton");
  // Also shows that the redeem answers above sent nothing back to the host, unlike paid orders.
  EXPECT_TRUE(w.Sent().empty()) << "an empty gift field sends nothing";
  w.e.Find("Gift")->GetComponent<engine::InputField>()->SetText("abc123");
  Click("ExchangeButton");
  EXPECT_EQ(w.Sent(), (std::vector<std::pair<int, std::string>>{{GIFT, "abc123"}}));

  Click("ResertButton");
  EXPECT_EQ(pay->CoinCount, 0);
  EXPECT_EQ(label->text(), "0");
}

// A destroyed panel must have given up its callbacks. Otherwise the late answers would reach a
// dead object, and the paid order would be logged and confirmed.
TEST_F(PayPanels, AnswersAfterThePanelIsGoneChangeNothing) {
  w.e.Destroy(&pay->gameObject());
  w.e.RunFrames(1);
  NewLogs();
  Answer(5, PayAnswer(0, "Coin5", "order-1"));
  Answer(6, json{{"propNumber", 3}, {"propType", "golds"}, {"msg", "success"}}.dump());
  EXPECT_TRUE(NewLogs().empty());
  EXPECT_TRUE(w.Sent().empty());
}

// Each button depends on the login flag. Logged out, only login gets through; logged in, a second
// login click sends nothing, while switch (22) and logout (23) do.
TEST_F(Panels, LoginPanelActsOnlyInTheRightState) {
  w.Place(PanelScene("LoginPanel", {"LoginButton", "LogoutButton", "SwitchAccountButton"}));
  w.e.RunFrames(1);
  LogIn(false);
  Click("LogoutButton");
  Click("SwitchAccountButton");
  EXPECT_TRUE(w.Sent().empty()) << "logged out: logout and switch do nothing";
  Click("LoginButton");
  LogIn(true);
  Click("LoginButton");
  Click("SwitchAccountButton");
  Click("LogoutButton");
  EXPECT_EQ(w.SentCodes(), (std::vector<int>{LOGIN, 22, 23}));
}

// The flag buttons ask the host directly and produce no message, so five clicks leave just the
// banner's 4 and 14 in the sent list.
TEST_F(Panels, AdsPanelButtons) {
  w.Place(PanelScene("AdsPanel", {"ShowBannerAD", "HideBannerAD", "GetInterFlag", "ShowInterAD", "GetRewardADFlag",
                                  "ShowRewardAD", "GetBigNativeAD", "ShowBigNativeAD"}));
  w.e.RunFrames(1);
  for (const char* b : {"ShowBannerAD", "HideBannerAD", "GetInterFlag", "GetRewardADFlag", "GetBigNativeAD"}) Click(b);
  EXPECT_EQ(w.SentCodes(), (std::vector<int>{4, 14}));
  std::vector<std::string> queried;
  for (const auto& c : w.host->calls())
    if (c.method != "ReciveMessageFromDorna") queried.push_back(c.method);
  EXPECT_EQ(queried, (Lines{"getIntersFlag", "getVideoFlag", "getBigNativeFlag"}));
  EXPECT_EQ(w.Sent()[0].second, "0");

  NewLogs();
  Click("ShowRewardAD");
  EXPECT_EQ(w.SentCount(5), 1);
  // The video answer carries its result as text: "1" is logged as success and "0" as failure.
  Answer(7, "1");
  Answer(7, "0");
  EXPECT_EQ(NewLogs(), (Lines{"激励视频播放成功", "激励视频播放失败"})) << "the panel holds the video slot";
}

TEST(HostlessPanels, BannerLine) {
  AdsWorld w;
  // Chosen before the scene is placed, so the panel works with the hostless implementation from
  // its first frame.
  PonaSDKInterface::Choose(SdkChoice::Hostless);
  w.Place(PanelScene("AdsPanel", {"ShowBannerAD"}));
  w.e.RunFrames(1);
  // The line is written during the click itself, so no frame is needed afterwards.
  w.e.Find("ShowBannerAD")->GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(w.Logged("显示横幅/ShowBanner:0"));
}

// The first half checks what the eight buttons send, the second what the panel logs for each kind
// of answer. Most texts are logged twice, in Chinese and then in English.
TEST_F(Panels, OtherPanelAnswersInTheLog) {
  w.Place(PanelScene("OtherPanel", {"getQueryGameDateURL", "setGameArchive", "getGameArchive", "UmCustomEvent",
                                    "UmCustomEvents", "getBlockedWords", "clearGameArchive", "requestChannelValue"}));
  w.e.RunFrames(1);
  for (const char* b : {"getQueryGameDateURL", "setGameArchive", "getGameArchive", "clearGameArchive", "UmCustomEvent",
                        "UmCustomEvents", "getBlockedWords", "requestChannelValue"})
    Click(b);
  // Seven messages for eight clicks, in click order. The archive button joins slot and data with
  // an underscore, and the two analytics buttons share code 20.
  EXPECT_EQ(w.Sent(), (std::vector<std::pair<int, std::string>>{{12, "1.0.1"},
                                                                  {25, "1_存档的游戏数据/Game data to be archived"},
                                                                  {26, "1"},
                                                                  {31, "1"},
                                                                  {20, "CustomEvent"},
                                                                  {20, "Coin 100"},
                                                                  {30, "sb"}}))
      << "the channel value is a direct call";
  NewLogs();
  Answer(8, "http://x/y");
  EXPECT_EQ(NewLogs(), (Lines{"url地址：http://x/y", "URL address:：http://x/y"}));
  // The raw answer is logged first, then the value found under "gameArchive". A string value
  // appears without quotes.
  Answer(12, R"({"gameArchive":"lvl=3"})");
  EXPECT_EQ(NewLogs(), (Lines{R"(游戏数据{"gameArchive":"lvl=3"})", R"(Game data{"gameArchive":"lvl=3"})", "存档数据lvl=3",
                              "archived datalvl=3"}));
  // An archive that is itself an object is logged as compact JSON instead of being refused.
  Answer(12, R"({"gameArchive":{"lvl":3}})");
  EXPECT_EQ(NewLogs().back(), R"(archived data{"lvl":3})");
  // Covers text that does not parse, JSON that is not an object, and an object without the key.
  // Each gives the two raw lines plus one error line and no archive line.
  for (const char* bad : {"not json", "[1,2]", R"({"other":1})"}) {
    Answer(12, bad);
    Lines l = NewLogs();
    ASSERT_EQ(l.size(), 3u) << bad;
    EXPECT_EQ(l[0], std::string("游戏数据") + bad);
    EXPECT_EQ(w.Logs("error").back(), std::string("game archive answer: expected a JSON object with \"gameArchive\", got '") + bad + "'");
  }
  // The text is split at the underscore: the first part tells whether the query worked, the second
  // whether blocked words were found.
  Answer(13, "true_false");
  EXPECT_EQ(NewLogs(), (Lines{"查询是否成功：True      是否包括敏感词：False", "Query results：True      Include sensitive words：False"}));
}

// The manager holds each panel twice, in the GamePanel list and in a field of its own, and both
// must name the same objects. The buttons are separate from the panels, so they stay clickable
// while panels are hidden.
TEST_F(Panels, TabsShowOnePanel) {
  json scene = PanelScene("CanvasManager", {"LoginButton", "AdsButton", "PayButton", "OtherMethodsButton"}, json::array(),
                          {{"GamePanel", {"@login", "@ads", "@pay", "@other"}},
                           {"LoginPanel", "@login"},
                           {"AdsPanel", "@ads"},
                           {"PayPanel", "@pay"},
                           {"OtherMethodsPanel", "@other"}});
  // The panels are bare objects appended behind the manager that refers to them, so references do
  // not depend on the order within the scene.
  for (const char* id : {"login", "ads", "pay", "other"}) scene["objects"].push_back({{"id", id}, {"name", id}});
  w.Place(scene);
  w.e.RunFrames(1);
  // Find is expected to skip hidden objects, so the result lists the panels currently visible.
  auto shown = [&] {
    Lines out;
    for (const char* id : {"login", "ads", "pay", "other"})
      if (w.e.Find(id)) out.push_back(id);
    return out;
  };
  // Starts from all four panels showing, so this first click has to hide three of them.
  Click("PayButton");
  EXPECT_EQ(shown(), Lines{"pay"});
  Click("OtherMethodsButton");
  EXPECT_EQ(shown(), Lines{"other"});
  Click("LoginButton");
  EXPECT_EQ(shown(), Lines{"login"});
  Click("AdsButton");
  EXPECT_EQ(shown(), Lines{"ads"});
}

// Sends one answer after another and compares the lines the panel writes, then calls its
// operations directly. Unlike the pay panel, this one judges a redeem by its number: 1 with the
// text "whatever" succeeds, and 0 with "success" fails.
TEST_F(Panels, MainPanelSlotsAndOperations) {
  w.Place({{"objects", {{{"name", "MainPanel"}, {"components", {{{"type", "MainPanel"}}}}}}}});
  w.e.RunFrames(1);
  NewLogs();
  Answer(2, "p1");
  Answer(3, "");
  Answer(0, "");
  Answer(1, "");
  Answer(7, "1");
  Answer(7, "2");
  Answer(6, json{{"propNumber", 1}, {"propType", "x"}, {"msg", "whatever"}}.dump());
  Answer(6, json{{"propNumber", 0}, {"propType", "x"}, {"msg", "success"}}.dump());
  Answer(5, json{{"payResult", 0}, {"productId", "20052151"}, {"orderId", "o-7"}}.dump());
  Answer(5, json{{"payResult", 1}, {"productId", "20052151"}, {"orderId", "o-8"}}.dump());
  // Results 1 and 3 together are expected to produce a single failure line, and neither order may
  // be confirmed.
  Answer(5, json{{"payResult", 3}, {"productId", "20052151"}, {"orderId", "o-9"}}.dump());
  const Lines panelLines{"登录成功！", "登录失败！", "sdk初始化成功", "sdk初始化失败", "激励视频播放成功", "激励视频播放失败",
                         "道具下放成功", "道具下放失败", "支付成功", "支付失败"};
  // Filtering keeps the order, so the comparison checks the sequence as well as the texts, and a
  // duplicate line would fail it.
  Lines heard;  // the receiver writes lines of its own in between
  for (const auto& l : NewLogs())
    if (std::find(panelLines.begin(), panelLines.end(), l) != panelLines.end()) heard.push_back(l);
  EXPECT_EQ(heard, panelLines);
  EXPECT_EQ(w.Sent(), (std::vector<std::pair<int, std::string>>{{PAY_OK, "o-7"}}));

  auto* main = w.e.Find("MainPanel")->GetComponent<MainPanel>();
  // Payment needs the login flag; without it the last message would be a login request.
  LogIn(true);
  main->ShowInters();
  EXPECT_EQ(NewLogs().back(), "mainPanel 显示插屏");
  main->Gift();
  main->Pay();
  auto sent = w.Sent();
  // Gift and Pay were called last and in this order, so their messages are the final two in the
  // list.
  EXPECT_EQ(sent[sent.size() - 2], (std::pair<int, std::string>{GIFT, main->testRedeemCode}));
  EXPECT_EQ(main->testRedeemCode.size(), 11u);
  EXPECT_EQ(sent.back().first, PAY);
  // Parsed before comparing, so the order of the keys in the sent text does not matter.
  EXPECT_EQ(json::parse(sent.back().second), (json{{"Price", 100}, {"ProductId", "20052151"}, {"ProductName", "歌曲"}, {"ProductDesc", "测试"}}));
}

}  // namespace
