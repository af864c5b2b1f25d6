/*
 * Computes level curves by repeated powers. The public cost and reward queries pick a start value
 * and coefficient, then share one walk over the step table and differ just in the type they
 * return.
 */
#include "util/gradual_unlock.h"

#include <cmath>

using engine::BigNumber;

double GradualUnlock::GetDoubleFor(int lvl, BigNumber startValue, CoeffType coeffType) const {
  BigNumber v = startValue;
  const size_t count = unlockSteps.size();
  for (size_t i = 0; i < count && unlockSteps[i].startLevel <= lvl; ++i) {
    // Tested once as each step begins, even if no power follows: a start value of 1 asked for at
    // the first step's own level gives 1.1 with the default offset.
    if (v.ToDouble() == 1.0) v = v + one_offset;
    const UnlockStep& step = unlockSteps[i];
    const double c = coeffType == CoeffType::Cost ? step.cost_coeff : step.reward_coeff;
    // Widened so that a level far from the step's start cannot overflow the count.
    const long long n = static_cast<long long>(lvl) - step.startLevel;
    for (long long j = 0; j < n; ++j) {
      // Hands over to the next step at its start level. With steps at 1 and 5, level 7 takes four
      // powers from the first and two from the second.
      if (i + 1 < count && step.startLevel + j == unlockSteps[i + 1].startLevel) break;
      v = BigNumber::FromDouble(std::pow(v.ToDouble(), c));
    }
  }
  return v.ToDouble();
}

int GradualUnlock::GetCurrentStep() const {
  for (size_t i = 0; i < unlockSteps.size(); ++i) {
    bool last = i + 1 == unlockSteps.size();
    // Both bounds are strict: with steps at 1 and 5, level 3 gives 0, level 5 gives -1 and level 6
    // gives 1.
    if (unlockSteps[i].startLevel < level && (last || level < unlockSteps[i + 1].startLevel))
      return static_cast<int>(i);
  }
  return -1;
}

bool GradualUnlock::IsMax() const { return maxLevel >= 1 && level == maxLevel; }

double GradualUnlock::GetRewardDoubleFor(int lvl) const { return GetDoubleFor(lvl, reward_startValue, CoeffType::Reward); }
float GradualUnlock::GetRewardFloatFor(int lvl) const { return static_cast<float>(GetRewardDoubleFor(lvl)); }
BigNumber GradualUnlock::GetRewardAlphaNFor(int lvl) const { return BigNumber::FromDouble(GetRewardDoubleFor(lvl)); }
double GradualUnlock::GetCostDoubleFor(int lvl) const { return GetDoubleFor(lvl, cost_startValue, CoeffType::Cost); }
float GradualUnlock::GetCostFloatFor(int lvl) const { return static_cast<float>(GetCostDoubleFor(lvl)); }
BigNumber GradualUnlock::GetCostAlphaNFor(int lvl) const { return BigNumber::FromDouble(GetCostDoubleFor(lvl)); }
