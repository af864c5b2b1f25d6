#pragma once
// Cost and reward curves over levels for incremental progress. Each curve starts at a start
// value and, level by level, raises the running value to the power of the step the level
// falls in, so growth can change pace at chosen levels.
// Guarantees: queries change nothing; every power is computed and stored back as a large
// number in turn (not in closed form), so an overflow turns the value into 0 and it stays 0.
// Assumes the step table is in ascending startLevel; the walk stops at the first step that
// starts above the level asked for.
#include <vector>

#include "engine/runtime/big_number.h"
#include "util/coeff_type.h"
#include "util/unlock_step.h"

class GradualUnlock {
 public:
  bool debug = false;
  // A running value of exactly 1 stays 1 under any power; this nudges it off when a step begins.
  double one_offset = 0.1;
  engine::BigNumber reward_startValue;
  engine::BigNumber cost_startValue;
  std::vector<UnlockStep> unlockSteps;
  int level = 1;
  int maxLevel = 0;  // 0 or less: no maximum

  // The step `level` lies strictly inside, or -1.
  int GetCurrentStep() const;
  bool IsMax() const;

  double GetRewardDoubleFor(int level) const;
  float GetRewardFloatFor(int level) const;
  engine::BigNumber GetRewardAlphaNFor(int level) const;
  double GetCostDoubleFor(int level) const;
  float GetCostFloatFor(int level) const;
  engine::BigNumber GetCostAlphaNFor(int level) const;

 private:
  double GetDoubleFor(int level, engine::BigNumber startValue, CoeffType coeffType) const;
};
