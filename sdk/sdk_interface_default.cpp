/*
 * Answers channel SDK calls with log lines, so game code can make them with no host present. Say
 * writes the line and Raise dispatches a client event with empty arguments, before the log line
 * where both are used. Login and Logout reach into the shared PonaSDKCallback receiver to change
 * its IsLogin.
 */
#include "sdk/sdk_interface_default.h"

#include <string>

#include "core/event_manager.h"
#include "engine/runtime/log.h"
#include "sdk/pona_sdk_callback.h"

namespace {
void Say(const std::string& line) { engine::Log::Info(line); }
void Raise(ClientEventType type) { GlobalObject<EventManager>::Instance().DispatchClientEvent(type, {}); }
}  // namespace

void SDKInterfaceDefault::Login() {
  // InitCallback creates the receiver if there is none yet. The flag is set directly, so no login
  // handler runs and the uid in SDKManager is not touched.
  PonaSDKCallback::InitCallback().IsLogin = true;
  Say("登录/Login");
}
void SDKInterfaceDefault::SwitchAccount() { Say("切换账号/SwitchAccount"); }
void SDKInterfaceDefault::Logout() {
  PonaSDKCallback::InitCallback().IsLogin = false;
  Say("登出/Logout");
}
void SDKInterfaceDefault::ShowBanner(const std::string& msg) {
  // The event carries no arguments, so msg appears only in the log.
  Raise(ClientEventType::ShowBanner);
  Say("显示横幅/ShowBanner:" + msg);
}
void SDKInterfaceDefault::HideBanner() {
  Raise(ClientEventType::HideBanner);
  Say("关闭横幅/HideBanner");
}
void SDKInterfaceDefault::ShowSplash() { Say("显示闪屏/ShowSplash"); }
void SDKInterfaceDefault::ShowInters() {
  Raise(ClientEventType::ShowInter);
  Say("播放插屏广告/Play InterstitialAd  ads");
}
void SDKInterfaceDefault::ShowReward() {
  // Nothing here reports a finished video, so OnRewardVideo does not fire from this call.
  Raise(ClientEventType::ShowVideo);
  Say("播放激励视频广告/Play RewardVideo ads");
}
void SDKInterfaceDefault::showBigNative() {
  Raise(ClientEventType::ShowBigNative);
  Say("播放大图广告/showBigNative");
}
// Unlike showBigNative, this one and checkBigNative raise no event.
void SDKInterfaceDefault::hideBigNative() { Say("关闭大图广告/hideBigNative"); }
void SDKInterfaceDefault::checkBigNative() { Say("点击大图广告/checkBigNative"); }

void SDKInterfaceDefault::Pay(int Price, const std::string& ProductId, const std::string& ProductName,
                              const std::string& ProductDesc) {
  // Only logs, with no OnPayResult to follow; Price 6 and ProductId "p1" give "Price6" and then
  // "ProductId:p1" in the line.
  Say("支付/Pay==价格/Price" + std::to_string(Price) + "  产品Id/ProductId:" + ProductId +
      "  产品名称/ProductName:" + ProductName + "  产品描述/ProductDesc：" + ProductDesc);
}

void SDKInterfaceDefault::SetPropDeliveredComplete(const std::string& orderId) { Say("分发道具完成：" + orderId); }
void SDKInterfaceDefault::Gift(const std::string& msg) { Say("兑换礼品/Gift：" + msg); }
void SDKInterfaceDefault::Exit() { Say("退出/Exit"); }
void SDKInterfaceDefault::queryGameData(const std::string& Url) { Say("查询游戏数据/queryGameData：" + Url); }
// Both arguments are dropped: nothing is stored, so getGameArchive has nothing to hand back.
void SDKInterfaceDefault::setGameArchive(const std::string&, const std::string&) { Say("游戏存档/Game save"); }
void SDKInterfaceDefault::getGameArchive(const std::string&) { Say("游戏读档/Game loading"); }
void SDKInterfaceDefault::ClearGameArchive(const std::string&) { Say("清理存档/Clear Game Archive"); }
void SDKInterfaceDefault::Openforum() { Say("打开论坛/Openforum"); }
void SDKInterfaceDefault::OpenMoreGame() { Say("打开更多游戏/OpenMoreGame"); }
void SDKInterfaceDefault::UmCustomEvent(const std::string&) { Say("打点调用/UmCustomEvent"); }
void SDKInterfaceDefault::UmCustomEvents(const std::string&, const std::string&) { Say("多参数自定义打点/UmCustomEvents"); }
void SDKInterfaceDefault::UmRegisterEvent(const std::string&) { Say("注册打点/RegisterEven"); }
void SDKInterfaceDefault::getBlockedWords(const std::string&) { Say("敏感词检测/get Blocked Words"); }
// The fixed 0 is also what the Android implementation answers when its host call fails.
int SDKInterfaceDefault::requestChannelValue() {
  Say("渠道号/request Channel Value");
  return 0;
}
