/*
 * Binds three buttons to the account calls of SDKManager and lets a click through only when the
 * login state fits. The state belongs to PonaSDKCallback; the panel keeps no copy.
 */
#include "ui/login_panel.h"

#include "engine/runtime/ref_codec.h"
#include "engine/runtime/type_registry.h"
#include "sdk/pona_sdk_callback.h"
#include "sdk/sdk_manager.h"
#include "ui/panel_buttons.h"

ENGINE_COMPONENT(LoginPanel) {
  t.Field("LoginButton", &LoginPanel::LoginButton)
      .Field("LogoutButton", &LoginPanel::LogoutButton)
      .Field("SwitchAccountButton", &LoginPanel::SwitchAccountButton);
}

namespace {
// Read afresh on each click, so a login or logout started elsewhere counts at once.
bool LoggedIn() { return PonaSDKCallback::InitCallback().IsLogin; }
}  // namespace

void LoginPanel::BeforeFirstFrame() {
  panel::OnClick(LoginButton, this, std::mem_fn(&LoginPanel::Login));
  panel::OnClick(LogoutButton, this, std::mem_fn(&LoginPanel::Logout));
  panel::OnClick(SwitchAccountButton, this, std::mem_fn(&LoginPanel::SwitchAccount));
}

void LoginPanel::Login() {
  if (!LoggedIn()) SDKManager::Instance().Login();
}

void LoginPanel::Logout() {
  if (LoggedIn()) SDKManager::Instance().Logout();
}

// Needs a logged-in account to switch from; otherwise the click does nothing.
void LoginPanel::SwitchAccount() {
  if (LoggedIn()) SDKManager::Instance().switchAccount();
}
