#pragma once
// The player's coin total, kept in the preferences store under COINS so that it survives a
// restart. Every change is traced as "coins" {total, change}. The total never goes below 0:
// a losing pickup takes what there is.
#include <string>

class CoinWallet {
 public:
  static constexpr const char* COINS = "COINS";

  static int Total();
  // Adds `amount` (negative to take) and answers the new total.
  static int Add(int amount);
};
