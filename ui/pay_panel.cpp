/*
 * Adds coins for test purchases and redeemed gift codes and shows the total. Clicks send requests
 * through SDKManager; the answers return through two PonaSDKInterface slots to OnPay and OnRedeem.
 * Both paths end in AddCoins, which changes CoinCount and refreshes the label.
 */
#include "ui/pay_panel.h"

#include <climits>

#include "engine/runtime/log.h"
#include "engine/runtime/ref_codec.h"
#include "engine/runtime/type_registry.h"
#include "sdk/pona_sdk_interface.h"
#include "sdk/sdk_manager.h"
#include "ui/panel_buttons.h"

ENGINE_COMPONENT(PayPanel) {
  t.Field("PayCoin1", &PayPanel::PayCoin1)
      .Field("PayCoin5", &PayPanel::PayCoin5)
      .Field("ResertButton", &PayPanel::ResertButton)
      .Field("GetGiftInputField", &PayPanel::GetGiftInputField)
      .Field("ExchangeButton", &PayPanel::ExchangeButton)
      .Field("CoinSum", &PayPanel::CoinSum)
      .Op("PayResults", &PayPanel::PayResults);
}

void PayPanel::BeforeFirstFrame() {
  auto& sdk = PonaSDKInterface::Instance();
  // The slot outlives the panel, so it holds a weak reference: an answer that comes after the
  // panel is destroyed is dropped.
  sdk.OnPayResult = [self = engine::Ref<PayPanel>(this)](int code, const std::string& productId, const std::string& orderId) {
    if (PayPanel* p = self.get()) p->OnPay(code, productId, orderId);
  };
  sdk.OnRedeemResult = [self = engine::Ref<PayPanel>(this)](int n, const std::string& type, const std::string& msg) {
    if (PayPanel* p = self.get()) p->OnRedeem(n, type, msg);
  };
  panel::OnClick(PayCoin1, this, std::mem_fn(&PayPanel::Pay1));
  panel::OnClick(PayCoin5, this, std::mem_fn(&PayPanel::Pay5));
  panel::OnClick(ResertButton, this, std::mem_fn(&PayPanel::Reset));
  panel::OnClick(ExchangeButton, this, std::mem_fn(&PayPanel::Exchange));
}

void PayPanel::Pay1() { SDKManager::Instance().Pay(1, "Coin1", "default", "default"); }
void PayPanel::Pay5() { SDKManager::Instance().Pay(5, "Coin5", "default", "default"); }

void PayPanel::Reset() {
  CoinCount = 0;
  ShowCoins();
}

void PayPanel::Exchange() {
  engine::InputField* field = GetGiftInputField.get();
  // An unset field or an empty code sends no request.
  if (field && !field->text().empty()) SDKManager::Instance().GetGift(field->text());
}

// The product ids must match those sent by Pay1 and Pay5; another id adds nothing.
void PayPanel::PayResults(const std::string& productId) {
  if (productId == "Coin1")
    AddCoins(1);
  else if (productId == "Coin5")
    AddCoins(5);
}

void PayPanel::OnPay(int code, const std::string& productId, const std::string& orderId) {
  if (code == 1) {
    engine::Log::Info("支付失败");
    engine::Log::Info("Payment failed");
  } else if (code == 0) {
    // Coins are added before delivery is confirmed to the SDK, so the confirmation follows the
    // credit.
    PayResults(productId);
    engine::Log::Info("支付成功");
    engine::Log::Info("Payment successful");
    SDKManager::Instance().SetPropDeliveredComplete(orderId);
  }
}

void PayPanel::OnRedeem(int propNumber, const std::string& propType, const std::string& msg) {
  // The message text decides, not the count. Of the successful answers, those of type "golds"
  // change the total.
  if (msg != "success") {
    engine::Log::Info("道具下放失败");
    return;
  }
  engine::Log::Info("道具下放成功");
  if (propType == "golds") AddCoins(propNumber);
}

void PayPanel::AddCoins(long long n) {
  // Summed in the wider type because int would overflow: 2147483647 + 5 gives 2147483652 here and
  // is then held at INT_MAX.
  long long sum = static_cast<long long>(CoinCount) + n;
  CoinCount = static_cast<int>(sum > INT_MAX ? INT_MAX : sum < INT_MIN ? INT_MIN : sum);
  ShowCoins();
}

void PayPanel::ShowCoins() {
  if (engine::TextLabel* label = CoinSum.get()) label->SetText(std::to_string(CoinCount));
}
