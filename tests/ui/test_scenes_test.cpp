// The SDK test scenes as a tester drives them: started by name under the channel SDK's
// test mode, every button sends its message and the answers reach the log; the scenes sit
// outside the level range.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/scenario_runner.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"

namespace {

using json = nlohmann::json;

// Plays scenarios through the SDK test scenes and compares what comes out with exact expected
// lists. Play runs one scenario and gathers its JSON events in order; the accessors here then
// filter that single list by event type into logs, outbound messages and clicks. Both scenario
// tests assert the exit status first, because the lists say little after a failed run. The last
// test plays no scenario and asks an engine directly for the scenes by name.
struct Outcome {
  std::vector<json> events;
  int status = -1;
  std::string err;

  std::vector<std::string> Logs() const {
    std::vector<std::string> out;
    // The const operator[] adds no key, so each event must already carry a type; message is read
    // only once the type matches.
    for (const auto& e : events)
      if (e["type"] == "log") out.push_back(e["message"]);
    return out;
  }
  // Outbound messages as "code payload".
  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (const auto& e : events)
      if (e["type"] == "host_out") out.push_back(std::to_string(e["code"].get<int>()) + " " + e["payload"].get<std::string>());
    return out;
  }
  // Matches whole lines: a line with extra text around l does not count.
  bool Has(const std::vector<std::string>& lines, const std::string& l) const {
    return std::find(lines.begin(), lines.end(), l) != lines.end();
  }
  // Every click in order with what went to the host in that frame, as "button: code payload; ...".
  std::vector<std::string> Presses() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < events.size(); ++i) {
      if (events[i]["type"] != "click") continue;
      std::string line = events[i]["object"].get<std::string>() + ":";
      // Collects until the frame changes or the next click comes, so two clicks in one frame do
      // not share messages. A message sent earlier in the frame or in a later frame is left out:
      // PayCoin5 shows its code 2 but not the code 7 that confirms the delivery. A click with
      // nothing to collect leaves just its name and the colon.
      for (size_t j = i + 1; j < events.size() && events[j]["frame"] == events[i]["frame"] && events[j]["type"] != "click"; ++j)
        if (events[j]["type"] == "host_out")
          line += " " + std::to_string(events[j]["code"].get<int>()) + " " + events[j]["payload"].get<std::string>() + ";";
      out.push_back(line);
    }
    return out;
  }
};

Outcome Play(const std::string& scenario) {
  engine::Log::SetStderr(false);
  Outcome r;
  app::ScenarioRunner runner;
  runner.SetAssetsRoot(GP_SOURCE_DIR "/assets");
  // EXPECT, because the ASSERT macros return void and would not compile in a function that returns
  // an Outcome.
  EXPECT_TRUE(runner.LoadFile(GP_SOURCE_DIR "/assets/scenarios/" + scenario, r.err)) << r.err;
  // The callback appends while the run is going, so the events gathered so far are there even when
  // the status is not 0.
  r.status = runner.Run([&](const json& e) { r.events.push_back(e); }, r.err);
  return r;
}

TEST(TestScenes, EveryButtonOfTheTabbedCanvasSendsItsMessage) {
  Outcome r = Play("sdk_test_canvas.json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.events.front()["name"], "SDKTestCanvas");
  const std::vector<std::string> expected = {
      "LoginTab:",
      "LogoutButton:",  // logged out: nothing
      "LoginButton: 1 ;",
      "SwitchAccountButton: 22 ;",
      "AdsTab:",
      "ShowBannerAD: 4 0;",
      "HideBannerAD: 14 ;",
      "GetInterFlag:",  // flags are read by direct calls
      "ShowInterAD: 3 ;",
      "GetRewardADFlag:",
      "ShowRewardAD: 5 ;",
      "GetBigNativeAD:",
      "ShowBigNativeAD: 19 ;",
      "PayTab:",
      R"(PayCoin5: 2 {"Price":5,"ProductId":"Coin5","ProductName":"default","ProductDesc":"default"};)",
      R"(PayCoin1: 2 {"Price":1,"ProductId":"Coin1","ProductName":"default","ProductDesc":"default"};)",
      "ExchangeButton: 6 gp7test2024;",
      "ResertButton:",
      "OtherTab:",
      "getQueryGameDateURL: 12 1.0.1;",
      "setGameArchive: 25 1_存档的游戏数据/Game data to be archived;",
      "getGameArchive: 26 1;",
      "clearGameArchive: 31 1;",
      "UmCustomEvent: 20 CustomEvent;",
      "UmCustomEvents: 20 Coin 100;",
      "getBlockedWords: 30 sb;",
      "requestChannelValue:",  // read by a direct call
      "LoginTab:",
      "LogoutButton: 23 ;",
  };
  // Compares order and length as well, so an extra click, or one more message in a click's frame,
  // fails here.
  EXPECT_EQ(r.Presses(), expected);
  const auto sent = r.Sent();
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "7 test-order"), 2) << "both deliveries confirmed";
  std::vector<std::string> labels;
  // The running total as shown on screen: 5, then 5 + 1 = 6, then 6 + 30 = 36, then 0. A label
  // event with an unchanged value would add an entry and fail the comparison.
  for (const auto& e : r.events)
    if (e["type"] == "label" && e["object"] == "CoinSum") labels.push_back(e["text"]);
  EXPECT_EQ(labels, (std::vector<std::string>{"5", "6", "36", "0"})) << "Coin5, Coin1, 30 gold from the gift, reset";
  auto logs = r.Logs();
  for (const char* line : {"激励视频播放成功", "支付成功", "Payment successful", "道具下放成功",
                           "游戏数据{\"gameArchive\":\"saved\"}", "存档数据level=3;coins=30", "archived datalevel=3;coins=30",
                           "查询是否成功：True      是否包括敏感词：True",
                           "Query results：True      Include sensitive words：True",
                           "url地址：https://cdn.test/gamedata/1.0.1", "URL address:：https://cdn.test/gamedata/1.0.1"})
    EXPECT_TRUE(r.Has(logs, line)) << line;
}

TEST(TestScenes, MainPanelMovesBetweenItsScenesByName) {
  Outcome r = Play("main_panel.json");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> scenes;
  for (const auto& e : r.events)
    if (e["type"] == "scene") scenes.push_back(e["name"]);
  // Each page is left through BackBtn, so main stands between the pages and at the end.
  EXPECT_EQ(scenes, (std::vector<std::string>{"main", "ExamplePay", "main", "ExampleGift", "main", "ExampleAD", "main"}));
  // PayBtn and GiftBtn each occur twice: the press on main changes the scene and sends nothing,
  // the press on the page sends the request. Only their place in the list tells them apart.
  const std::vector<std::string> expected = {
      "LoginBtn: 1 ;",
      "PayBtn:",  // main: to the pay page
      R"(PayBtn: 2 {"Price":100,"ProductId":"20052151","ProductName":"\u6B4C\u66F2","ProductDesc":"\u6D4B\u8BD5"};)",
      "BackBtn:",
      "GiftBtn:",
      "GiftBtn: 6 gp7test2024;",
      "BackBtn:",
      "ADBtn:",
      "BannerBtn: 4 0;",
      "IntersBtn: 3 ;",
      "VideoBtn: 5 ;",
      "BackBtn:",
      "ExitBtn: 8 ;",
  };
  EXPECT_EQ(r.Presses(), expected);
  EXPECT_TRUE(r.Has(r.Sent(), "7 test-order")) << "delivery confirmed";
  auto logs = r.Logs();
  for (const char* line : {"登录成功！", "支付成功", "道具下放成功", "mainPanel 显示插屏", "激励视频播放成功"})
    EXPECT_TRUE(r.Has(logs, line)) << line;
}

TEST(TestScenes, NamedOutsideTheLevelRange) {
  engine::EngineConfig c;
  c.assetsRoot = GP_SOURCE_DIR "/assets";
  engine::Engine e(c);
  std::string err;
  // The scenes are looked up by name after the build list has been read.
  ASSERT_TRUE(e.LoadBuildList(err)) << err;
  for (const char* name : {"main", "ExampleAD", "ExamplePay", "ExampleGift", "SDKTestCanvas"}) {
    const engine::SceneInfo* s = e.FindScene(name);
    // ASSERT, because s is dereferenced on the next line.
    ASSERT_TRUE(s) << name;
    EXPECT_EQ(s->buildIndex, -1) << name << " is not counted among the levels";
    // One engine loads the scenes in turn; EXPECT lets the loop go on, so one failure does not
    // hide the rest.
    EXPECT_TRUE(e.LoadSceneNow(name, err)) << name << ": " << err;
  }
}

}  // namespace
