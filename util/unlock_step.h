#pragma once
// One row of a step table: from startLevel on, each level raises the running value to a power.
#include <cstdint>

struct UnlockStep {
  int32_t startLevel = 0;
  double reward_coeff = 0;
  double cost_coeff = 0;

  UnlockStep() = default;
  UnlockStep(int32_t startLevel_, double rewardCoeff, double costCoeff)
      : startLevel(startLevel_), reward_coeff(rewardCoeff), cost_coeff(costCoeff) {}
};
