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

struct Outcome {
  std::vector<json> events;
  int status = -1;
  std::string err;

  std::vector<std::string> Logs() const {
    std::vector<std::string> out;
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
  bool Has(const std::vector<std::string>& lines, const std::string& l) const {
    return std::find(lines.begin(), lines.end(), l) != lines.end();
  }
};

Outcome Play(const std::string& scenario) {
  engine::Log::SetStderr(false);
  Outcome r;
  app::ScenarioRunner runner;
  runner.SetAssetsRoot(GP_SOURCE_DIR "/assets");
  EXPECT_TRUE(runner.LoadFile(GP_SOURCE_DIR "/assets/scenarios/" + scenario, r.err)) << r.err;
  r.status = runner.Run([&](const json& e) { r.events.push_back(e); }, r.err);
  return r;
}

TEST(TestScenes, TabbedCanvasUnderTestMode) {
  Outcome r = Play("sdk_test_canvas.json");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.events.front()["name"], "SDKTestCanvas");
  auto sent = r.Sent();
  EXPECT_EQ(sent.front(), "1 ") << "login";
  EXPECT_TRUE(r.Has(sent, R"(2 {"Price":5,"ProductId":"Coin5","ProductName":"default","ProductDesc":"default"})"));
  EXPECT_TRUE(r.Has(sent, "7 test-order")) << "delivery confirmed";
  EXPECT_TRUE(r.Has(sent, "6 gp7test2024")) << "the field's test code";
  std::vector<std::string> labels;
  for (const auto& e : r.events)
    if (e["type"] == "label" && e["object"] == "CoinSum") labels.push_back(e["text"]);
  EXPECT_EQ(labels, (std::vector<std::string>{"5", "6", "36"})) << "Coin5, Coin1, then 30 gold from the gift";
  auto logs = r.Logs();
  for (const char* line : {"支付成功", "Payment successful", "道具下放成功", "存档数据level=3;coins=30",
                           "查询是否成功：True      是否包括敏感词：True", "url地址：https://cdn.test/gamedata/1.0.1"})
    EXPECT_TRUE(r.Has(logs, line)) << line;
}

TEST(TestScenes, MainPanelMovesBetweenItsScenesByName) {
  Outcome r = Play("main_panel.json");
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> scenes;
  for (const auto& e : r.events)
    if (e["type"] == "scene") scenes.push_back(e["name"]);
  EXPECT_EQ(scenes, (std::vector<std::string>{"main", "ExamplePay", "main", "ExampleGift", "main", "ExampleAD", "main"}));
  auto sent = r.Sent();
  for (const char* m : {"4 0", "3 ", "5 ", "6 gp7test2024", "7 test-order", "8 "}) EXPECT_TRUE(r.Has(sent, m)) << m;
  auto logs = r.Logs();
  for (const char* line : {"登录成功！", "支付成功", "道具下放成功", "mainPanel 显示插屏", "激励视频播放成功"})
    EXPECT_TRUE(r.Has(logs, line)) << line;
}

TEST(TestScenes, NamedOutsideTheLevelRange) {
  engine::EngineConfig c;
  c.assetsRoot = GP_SOURCE_DIR "/assets";
  engine::Engine e(c);
  std::string err;
  ASSERT_TRUE(e.LoadBuildList(err)) << err;
  for (const char* name : {"main", "ExampleAD", "ExamplePay", "ExampleGift", "SDKTestCanvas"}) {
    const engine::SceneInfo* s = e.FindScene(name);
    ASSERT_TRUE(s) << name;
    EXPECT_EQ(s->buildIndex, -1) << name << " is not counted among the levels";
    EXPECT_TRUE(e.LoadSceneNow(name, err)) << name << ": " << err;
  }
}

}  // namespace
