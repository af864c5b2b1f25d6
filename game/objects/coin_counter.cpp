/*
 * Adds the gate rewards it hears to the coin wallet and keeps the label in step with the stored
 * total.
 */
#include "game/objects/coin_counter.h"

#include "game/objects/coin_wallet.h"
#include "game/objects/layered_fragged_gate.h"

void CoinCounter::OnCreate() {
  rewardId_ = LayeredFraggedGate::OnGiveReward().Add([this](int reward) { OnReward(reward); }, this);
  Show();
}

void CoinCounter::OnDestroyed() {
  if (rewardId_ != 0) LayeredFraggedGate::OnGiveReward().Remove(rewardId_);
  rewardId_ = 0;
}

void CoinCounter::OnReward(int reward) {
  CoinWallet::Add(reward);
  Show();
}

// Pickups change the total from the level's side; the label follows within the frame.
void CoinCounter::EveryFrame() { Show(); }

void CoinCounter::Show() {
  int total = CoinWallet::Total();
  // shown_ starts at -1, which no total can be, so even a total of 0 is written once. Without a
  // display shown_ is left alone, and a label assigned later still gets its text.
  if (total == shown_ || !display) return;
  shown_ = total;
  display->SetText("金币 " + std::to_string(total));
}

ENGINE_COMPONENT(CoinCounter) { t.Field("display", &CoinCounter::display); }
