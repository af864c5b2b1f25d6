#pragma once
// The level's end of the coin total: scene events (a collector's pickups) bind to AddCoins.
#include "engine/runtime/component.h"
#include "engine/runtime/type_registry.h"

class CoinPurse : public engine::Component {
 public:
  void AddCoins(int amount);
};
