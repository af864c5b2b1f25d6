#pragma once
// The main test panel of the scenes "main", "ExampleAD", "ExamplePay" and "ExampleGift": its
// operations are bound to scene buttons; on its first frame it takes seven SDK slots (login,
// initialisation, rewarded video, redeem and pay) with handlers that only log, plus the
// delivery confirmation of a paid order.
#include <string>

#include "engine/runtime/component.h"

class MainPanel : public engine::Component {
 public:
  // The redeem code Gift() sends: 11 lower-case letters and digits that the test host accepts.
  std::string testRedeemCode = "gp7test2024";

  void BeforeFirstFrame() override;

  void Login();
  void GoToADPanel();
  void GoToPayPanel();
  void GoToGiftPanel();
  void BackMainPanel();
  void Exit();
  void ShowBanner();
  void ShowInters();
  void ShowRewardVideo();
  void Gift();
  void Pay();

  static void PayResult(int code, const std::string& productId, const std::string& orderId);
  static void RedeemResult(int propNumber, const std::string& propType, const std::string& msg);
};
