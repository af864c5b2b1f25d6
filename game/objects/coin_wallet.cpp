/*
 * Holds no total of its own: each call reads the preferences store, so there is no copy to go
 * stale.
 */
#include "game/objects/coin_wallet.h"

#include <algorithm>
#include <climits>

#include "engine/runtime/engine.h"
#include "engine/runtime/preferences.h"

int CoinWallet::Total() { return std::max(0, engine::Prefs::GetInt(COINS, 0)); }

int CoinWallet::Add(int amount) {
  // Summed in 64 bits, so a large amount cannot overflow before the clamp.
  long long sum = static_cast<long long>(Total()) + amount;
  int total = static_cast<int>(std::clamp<long long>(sum, 0, INT_MAX));
  // The change that really took place: a total of 30 with amount -50 ends at 0 and reports -30.
  int change = total - Total();
  engine::Prefs::SetInt(COINS, total);
  engine::Engine::Current().trace().Emit("coins", [&](nlohmann::json& j) {
    j["total"] = total;
    j["change"] = change;
  });
  return total;
}
