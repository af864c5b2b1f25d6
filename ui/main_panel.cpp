/*
 * Offers the SDK test operations and scene changes as named operations that a scene can bind to
 * its buttons. Requests go out through SDKManager, and the answers come back through callback
 * slots on PonaSDKInterface that are filled before the first frame. The slots belong to a shared
 * object and hold one handler each, so whichever panel assigns last receives the answers.
 */
#include "ui/main_panel.h"

#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/type_registry.h"
#include "sdk/pona_sdk_interface.h"
#include "sdk/sdk_manager.h"

ENGINE_COMPONENT(MainPanel) {
  t.Field("testRedeemCode", &MainPanel::testRedeemCode)
      .Op("Login", &MainPanel::Login)
      .Op("GoToADPanel", &MainPanel::GoToADPanel)
      .Op("GoToPayPanel", &MainPanel::GoToPayPanel)
      .Op("GoToGiftPanel", &MainPanel::GoToGiftPanel)
      .Op("BackMainPanel", &MainPanel::BackMainPanel)
      .Op("Exit", &MainPanel::Exit)
      .Op("ShowBanner", &MainPanel::ShowBanner)
      .Op("ShowInters", &MainPanel::ShowInters)
      .Op("ShowRewardVideo", &MainPanel::ShowRewardVideo)
      .Op("Gift", &MainPanel::Gift)
      .Op("Pay", &MainPanel::Pay);
}

namespace {
void Say(const char* line) { engine::Log::Info(line); }

// An unknown name is logged by the engine and changes nothing.
void LoadInBackground(const char* scene) { engine::Engine::Current().LoadSceneAsync(scene); }
}  // namespace

// None of these handlers captures the panel, so they may still run after a scene change has
// destroyed it.
void MainPanel::BeforeFirstFrame() {
  auto& sdk = PonaSDKInterface::Instance();
  sdk.OnLoginSuccess = [] { Say("登录成功！"); };
  sdk.OnLoginFail = [] { Say("登录失败！"); };
  sdk.OnInitSDKSuccessful = [] { Say("sdk初始化成功"); };
  sdk.OnInitSDKFail = [] { Say("sdk初始化失败"); };
  sdk.OnRewardVideo = [](const std::string& code) { Say(code == "1" ? "激励视频播放成功" : "激励视频播放失败"); };
  sdk.OnRedeemResult = &MainPanel::RedeemResult;
  sdk.OnPayResult = &MainPanel::PayResult;
}

// The count alone decides: 1 or more is a success, 0 or less a failure. Type and message are
// ignored.
void MainPanel::RedeemResult(int propNumber, const std::string&, const std::string&) {
  Say(propNumber >= 1 ? "道具下放成功" : "道具下放失败");
}

// Code 0 is a paid order, whose delivery is confirmed with its order id; code 1 is a failure.
// Other codes are passed over without a log line.
void MainPanel::PayResult(int code, const std::string&, const std::string& orderId) {
  if (code == 1) {
    Say("支付失败");
  } else if (code == 0) {
    SDKManager::Instance().SetPropDeliveredComplete(orderId);
    Say("支付成功");
  }
}

void MainPanel::Login() { SDKManager::Instance().Login(); }
void MainPanel::GoToADPanel() { LoadInBackground("ExampleAD"); }
void MainPanel::GoToPayPanel() { LoadInBackground("ExamplePay"); }
void MainPanel::GoToGiftPanel() { LoadInBackground("ExampleGift"); }

void MainPanel::BackMainPanel() {
  // Unlike the three loads above, this one does not go through LoadSceneAsync.
  engine::Engine::Current().LoadScene("main");
}

void MainPanel::Exit() { SDKManager::Instance().Exit(); }
void MainPanel::ShowBanner() { SDKManager::Instance().ShowBanner("0"); }

void MainPanel::ShowInters() {
  SDKManager::Instance().ShowInters();
  // Logged once the request is made, whatever becomes of the ad.
  Say("mainPanel 显示插屏");
}

void MainPanel::ShowRewardVideo() { SDKManager::Instance().ShowReward(); }
void MainPanel::Gift() { SDKManager::Instance().GetGift(testRedeemCode); }
void MainPanel::Pay() { SDKManager::Instance().Pay(100, "20052151", "歌曲", "测试"); }
