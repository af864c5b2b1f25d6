/*
 * Forwards amounts from scene events to the shared coin total.
 */
#include "game/objects/coin_purse.h"

#include "game/objects/coin_wallet.h"

void CoinPurse::AddCoins(int amount) { CoinWallet::Add(amount); }

ENGINE_COMPONENT(CoinPurse) { t.Op("AddCoins", &CoinPurse::AddCoins); }
