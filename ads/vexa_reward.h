#pragma once
// One row of the reward-code table: how many successful rewarded videos an ad code needs
// before its reward is granted.
#include <string>

class VexaReward {
 public:
  VexaReward(std::string rewardCode, int onRewardNumber)
      : RewardCode(std::move(rewardCode)), OnRewardNumber(onRewardNumber) {}

  const std::string RewardCode;
  const int OnRewardNumber;
};
