#pragma once
// The ad layer's process-wide shared data: the reward-code table, the reward event that
// callers hook their reward to before asking for a video, and the two flags that keep the
// banner and the large native ad off the screen at the same time (written by the SDK facade,
// read by the ad manager). Main thread only.
#include <vector>

#include "ads/vexa_event.h"
#include "ads/vexa_reward.h"

class VexaAdsData {
 public:
  static inline std::vector<VexaReward> RewardAdsCode;
  static inline VexaEvent RewardEvent;
  static inline bool CanShowBanner = true;     // no large native ad on screen
  static inline bool CanShowBigNative = true;  // no banner on screen

  // Back to the initial values, for a fresh run inside one process (tests, scenario runs).
  static void Reset() {
    RewardAdsCode.clear();
    RewardEvent.RemoveAllListeners();
    CanShowBanner = true;
    CanShowBigNative = true;
  }
};
