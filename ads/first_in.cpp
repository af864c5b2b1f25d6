/*
 * Binds the SDK's login callbacks to static handlers and starts the login. OnCreate fills the
 * slots before WaitLogin is started, so an answer to Login finds its handler. The handlers and the
 * routine share the IsLogin flag: success sets it, logout and account switch clear it, and
 * WaitLogin reads it.
 */
#include "ads/first_in.h"

#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "sdk/pona_sdk_callback.h"
#include "sdk/pona_sdk_interface.h"
#include "sdk/sdk_manager.h"

ENGINE_COMPONENT(FirstIn) {}

void FirstIn::OnCreate() {
  auto& sdk = PonaSDKInterface::Instance();
  // The slots get static functions, not calls on this component, so they stay callable after the
  // gate's object is gone.
  sdk.OnLoginSuccess = &FirstIn::LoginSuccess;
  sdk.OnLoginFail = &FirstIn::LoginFail;
  sdk.OnInitSDKSuccessful = &FirstIn::InitSDKSuccessful;
  sdk.OnInitSDKFail = &FirstIn::InitSDKFail;
  sdk.OnSwitchAccount = &FirstIn::SwitchAccount;
  sdk.OnLoginOut = &FirstIn::LogOut;
}

void FirstIn::BeforeFirstFrame() { StartRoutine(WaitLogin()); }

engine::Routine FirstIn::WaitLogin() {
  co_await engine::Seconds{LOGIN_DELAY};
  // Checked after the wait, so a login that succeeds during the delay counts too. Leaving here
  // also skips the call that keeps the object across scene loads.
  if (PonaSDKCallback::InitCallback().IsLogin) co_return;
  SDKManager::Instance().Login();
  engine::KeepAcrossSceneLoads(&gameObject());
}

void FirstIn::LoginSuccess() {
  engine::Log::Info("登录成功,进入游戏...");
  engine::Log::Info("Login successful, enter the game...");
  // Set before the load is requested, so code started by the new scene can already see the login.
  PonaSDKCallback::InitCallback().IsLogin = true;
  engine::Engine::Current().LoadScene(BOOTSTRAP_SCENE);
}

void FirstIn::LoginFail() {
  engine::Log::Error("登录失败！");
  engine::Log::Error("Login failed!");
}

void FirstIn::InitSDKSuccessful() {
  engine::Log::Info("初始化成功，登录游戏");
  engine::Log::Info("SDK Initialization succeeded. Login to the game");
}

void FirstIn::InitSDKFail() {
  engine::Log::Error("SDK初始化失败！");
  engine::Log::Error("SDK initialization failed!");
}

// Both report success, and both go to the error log as the SDK's own lines do.
void FirstIn::SwitchAccount() {
  engine::Log::Error("切换账号成功！");
  engine::Log::Error("Account switching succeeded");
  // Clears only the flag; no scene is loaded and no new login is requested here.
  PonaSDKCallback::InitCallback().IsLogin = false;
}

void FirstIn::LogOut() {
  engine::Log::Error("登出账号成功！");
  engine::Log::Error("Account logout succeeded");
  PonaSDKCallback::InitCallback().IsLogin = false;
}
