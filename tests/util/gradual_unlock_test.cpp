// Unlock curves: the worked example, the 1.0 nudge, a zero start, overflow to 0, a table
// that starts above the level, an empty table, and the step lookup's strict bounds.
#include <gtest/gtest.h>

#include <cmath>

#include "util/gradual_unlock.h"

namespace {

using engine::BigNumber;

// Checks growth curves in which a start value is raised to a step's power once for each level
// above that step's start. Curve gives cost and reward the same start value, so any difference
// between them comes from the powers: the second number of a step is for the reward, the third for
// the cost. The tests only read values by level, except for the step lookup and IsMax, which use
// the level field.
GradualUnlock Curve(double start, std::vector<UnlockStep> steps) {
  GradualUnlock g;
  g.cost_startValue = BigNumber::FromDouble(start);
  g.reward_startValue = BigNumber::FromDouble(start);
  g.unlockSteps = std::move(steps);
  return g;
}

TEST(GradualUnlock, WorkedExample) {
  GradualUnlock g = Curve(10, {{1, 2.0, 1.1}, {5, 3.0, 1.05}});
  // Level 3 is 10^(1.1²) = 16.218. Level 5 still uses the first step, 10^(1.1⁴) = 29.114; level 6
  // raises that to 1.05, giving 34.459.
  const double want[] = {10, 10, 12.589, 16.218, 21.429, 29.114, 34.459};
  for (int level = 0; level < 7; ++level) {
    EXPECT_NEAR(g.GetCostDoubleFor(level), want[level], 0.001) << "level " << level;
    EXPECT_FLOAT_EQ(g.GetCostFloatFor(level), static_cast<float>(g.GetCostDoubleFor(level)));
    EXPECT_EQ(g.GetCostAlphaNFor(level), BigNumber::FromDouble(g.GetCostDoubleFor(level)));
  }
  EXPECT_NEAR(g.GetRewardDoubleFor(3), 1e4, 1e-6) << "the reward curve uses the reward powers: 10^(2·2)";
  // Four levels at power 2 give the exponent 16, then one at 3 gives 48. The tolerance is 1e-13 of
  // the value.
  EXPECT_NEAR(g.GetRewardDoubleFor(6), std::pow(10.0, 16 * 3), 1e35);
  EXPECT_EQ(g.GetRewardAlphaNFor(6).ToString(), "1.0al") << "10^48";
}

TEST(GradualUnlock, StartValuesAndOverflow) {
  GradualUnlock one = Curve(1, {{1, 1.1, 1.1}});
  EXPECT_DOUBLE_EQ(one.GetCostDoubleFor(0), 1) << "below the first step: no nudge";
  EXPECT_DOUBLE_EQ(one.GetCostDoubleFor(1), 1.1) << "nudged at the step's own start";
  // 1 stays 1 under any power, so the curve goes on from the nudged value: 1.1^1.1 = 1.1105.
  EXPECT_NEAR(one.GetCostDoubleFor(2), 1.1105, 1e-4);

  GradualUnlock zero = Curve(0, {{1, 1.1, 1.1}});
  for (int level : {0, 1, 5, 50}) EXPECT_EQ(zero.GetCostDoubleFor(level), 0) << level;

  GradualUnlock none = Curve(7, {});
  for (int level : {-3, 0, 9}) EXPECT_EQ(none.GetRewardDoubleFor(level), 7) << level;

  GradualUnlock huge = Curve(1e200, {{1, 2.0, 2.0}, {3, 0.5, 0.5}});
  EXPECT_EQ(huge.GetCostDoubleFor(2), 0) << "1e400 overflows to 0";
  EXPECT_EQ(huge.GetCostDoubleFor(5), 0) << "and stays 0 under later powers";
}

TEST(GradualUnlock, CurrentStepAndMax) {
  GradualUnlock g = Curve(10, {{1, 1, 1}, {5, 1, 1}});
  struct Case {
    int level, step;
  } cases[] = {{0, -1}, {1, -1}, {2, 0}, {4, 0}, {5, -1}, {6, 1}, {100, 1}};
  for (const Case& c : cases) {
    g.level = c.level;
    EXPECT_EQ(g.GetCurrentStep(), c.step) << "level " << c.level;
  }
  g.unlockSteps.clear();
  g.level = 3;
  EXPECT_EQ(g.GetCurrentStep(), -1);

  g.maxLevel = 0;
  // Level equals maximum here, so a plain comparison would say true; a maximum of 0 must be
  // handled apart.
  g.level = 0;
  EXPECT_FALSE(g.IsMax()) << "no maximum, even at level 0";
  g.maxLevel = 8;
  g.level = 8;
  EXPECT_TRUE(g.IsMax());
  g.level = 9;
  // Only equality counts: a level past the maximum is not reported as max.
  EXPECT_FALSE(g.IsMax());
}

}  // namespace
