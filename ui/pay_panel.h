#pragma once
// Test panel: payments, gift codes and a visible coin counter (kept for the run only).
// Guarantees: on its first frame it takes the pay and redeem slots; their handlers hold the
// panel weakly, so an answer that arrives after the panel is gone changes nothing. The
// counter saturates at the int range instead of wrapping on a huge granted amount.
#include <string>

#include "engine/runtime/component.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text_label.h"

class PayPanel : public engine::Component {
 public:
  engine::Ref<engine::Button> PayCoin1;
  engine::Ref<engine::Button> PayCoin5;
  engine::Ref<engine::Button> ResertButton;
  engine::Ref<engine::InputField> GetGiftInputField;
  engine::Ref<engine::Button> ExchangeButton;
  engine::Ref<engine::TextLabel> CoinSum;
  int CoinCount = 0;

  void BeforeFirstFrame() override;

  void Pay1();
  void Pay5();
  void Reset();
  void Exchange();
  void PayResults(const std::string& productId);

  void OnPay(int code, const std::string& productId, const std::string& orderId);
  void OnRedeem(int propNumber, const std::string& propType, const std::string& msg);

 private:
  void AddCoins(long long n);
  void ShowCoins();
};
