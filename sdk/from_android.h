#pragma once
// Message codes the host sends to the game (wire protocol: never renumber). Code 11 and
// codes outside 0..13 are accepted and ignored.
#include <cstdint>

struct FromAndroid {
  static constexpr int32_t InitSDKSuccessful = 0;
  static constexpr int32_t InitSDKFail = 1;
  static constexpr int32_t LoginSuccess = 2;  // msg: the player's user id
  static constexpr int32_t LoginFail = 3;
  static constexpr int32_t Exit = 4;          // ignored
  static constexpr int32_t PayResult = 5;     // msg: {"payResult", "productId", "orderId"}
  static constexpr int32_t onRedeemResult = 6;  // msg: {"propNumber", "propType", "msg"}
  static constexpr int32_t onResult = 7;      // msg: rewarded-video result code
  static constexpr int32_t onResourceResult = 8;
  static constexpr int32_t LogOut = 9;
  static constexpr int32_t onSwitchAccount = 10;
  static constexpr int32_t GameArchive = 12;     // msg: archive answer, passed on unparsed
  static constexpr int32_t OnSelectResult = 13;  // msg: "<reqSuccess>_<isContain>"
};
