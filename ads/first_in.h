#pragma once
// The login gate of the startup scene.
// Guarantees: on creation the six SDK slots (login success and failure, SDK initialisation
// success and failure, account switch, logout) hold the gate's handlers, replacing whatever
// was there; half a second after its first frame the gate asks the SDK facade to log in
// unless a login is already in force, then keeps its object across scene loads. Every login
// success sets the login flag and loads build index 1, the bootstrap scene; failures only log.
// The handlers are shared, stateless functions: every gate binds the same ones.
#include "engine/runtime/component.h"
#include "engine/runtime/routine.h"

class FirstIn : public engine::Component {
 public:
  static constexpr int BOOTSTRAP_SCENE = 1;
  static constexpr float LOGIN_DELAY = 0.5f;

  void OnCreate() override;
  void BeforeFirstFrame() override;

  // The six handlers, in the order they are bound.
  static void LoginSuccess();
  static void LoginFail();
  static void InitSDKSuccessful();
  static void InitSDKFail();
  static void SwitchAccount();
  static void LogOut();

 private:
  engine::Routine WaitLogin();
};
