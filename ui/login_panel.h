#pragma once
// Test panel: login, logout and account switch, each only in the login state it makes sense in.
#include "engine/runtime/component.h"
#include "engine/ui/button.h"

class LoginPanel : public engine::Component {
 public:
  engine::Ref<engine::Button> LoginButton;
  engine::Ref<engine::Button> LogoutButton;
  engine::Ref<engine::Button> SwitchAccountButton;

  void BeforeFirstFrame() override;

  void Login();
  void Logout();
  void SwitchAccount();
};
