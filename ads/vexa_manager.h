#pragma once
// The ad manager: the one place the game asks for ads.
// Guarantees: the banner and the large native ad are never requested on screen together
// (each request hides the other kind first, going by VexaAdsData's flags); the banner poll
// re-shows banner "0" every 8 seconds until the next cancel; a rewarded video's result turns
// into VexaAdsData::RewardEvent (plain form: at once; counted form: once the ad code's watch
// count reaches its threshold in VexaAdsData::RewardAdsCode); every failed result clears the
// waiting listeners. Cooldown end and watch counts live in the preferences store.
// Assumes: main thread only; the SDK facade and interface are reachable through their
// Instance. How: every delayed or repeating call is a scheduled call on this component, so
// one cancel ends banner polls and a pending interstitial alike; the manager's object
// survives scene loads, and so do its scheduled calls.
#include <functional>
#include <optional>
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/object.h"

class VexaManager : public engine::Component {
 public:
  static constexpr const char* kObjectName = "VexaManager";
  static constexpr const char* REWARD_WAIT_TIMER = "VexaRewardAdsWaitTimer";
  static constexpr float BANNER_POLL_SECONDS = 8.0f;

  // The live manager, created (with its own surviving object) on first use.
  static VexaManager& Instance();

  void ShowBanner();
  void ShowBanner(const std::string& msg);
  void HideBanner();
  void ShowBigNative();
  void HideBigNative();
  void ShowInter();
  void ShowInter(float delay);
  void TurnPollBanner(bool show);

  void ShowReward(bool needCd, double rewardCd);
  void ShowReward(const std::string& adsCode, bool needCd, double rewardCd);
  // Remaining cooldown as "mm:ss" (whole hours left out); nothing when there is no cooldown.
  std::optional<std::string> GetRewardWaitTimer();

  // "**" for a text that is a masked word as a whole, otherwise the text itself.
  std::string CheckMaskWord(const std::string& field);

  void Log(const std::string& debugLog);
  void LogError(const std::string& debugError);

  // Off on the manager that Instance creates; a build or a scenario run switches it on.
  bool canVexaDebugOn() const { return canVexaDebug; }
  void SetCanVexaDebug(bool on) { canVexaDebug = on; }

 private:
  void OnPlainResult(const std::string& code, bool needCd, double rewardCd);
  void OnCountedResult(const std::string& code, const std::string& adsCode, bool needCd, double rewardCd);
  void BindRewardResult(std::function<void(VexaManager&, const std::string&)> handler);
  bool OnReward(const std::string& adsCode);
  void SetWatchAdsNumber(const std::string& adsCode, bool init);
  void SetWatchAdsTime(double rewardCd);
  bool CanShowReward();

  bool canVexaDebug = false;

  static inline engine::Ref<VexaManager> _instance;
};
