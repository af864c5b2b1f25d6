#pragma once
// Decoding of the host's JSON messages and of the payloads that carry structure.
// Every Decode/Parse answers false with a short reason instead of throwing, for any input.
//   message:  {"type": <int or decimal-digit string>, "msg": <string; other values as JSON text>}
//   code 5:   {"payResult": <int or digits>, "productId": .., "orderId": ..}
//   code 6:   {"propNumber": <JSON integer>, "propType": .., "msg": ..}
//   code 13:  "<bool>_<bool>[_...]", each piece true/false in any case, blanks around ignored
#include <cstdint>
#include <string>
#include <string_view>

struct HostMessage {
  int32_t type = 0;
  std::string msg;

  static bool Decode(std::string_view data, HostMessage& out, std::string& err);

  struct Pay {
    int code = 0;
    std::string productId, orderId;
  };
  struct Redeem {
    int propNumber = 0;
    std::string propType, msg;
  };
  struct BlockedWords {
    bool reqSuccess = false, isContain = false;
  };
  static bool ParsePay(std::string_view msg, Pay& out, std::string& err);
  static bool ParseRedeem(std::string_view msg, Redeem& out, std::string& err);
  static bool ParseBlockedWords(std::string_view msg, BlockedWords& out, std::string& err);
};
