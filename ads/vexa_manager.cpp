/*
 * Passes ad requests to the SDK facade and turns a rewarded video's result code into a reward, a
 * cooldown and a watch count. ShowReward goes through BindRewardResult, which fills the SDK
 * interface's result slot and then asks for the video; the answer comes back later through
 * OnPlainResult or OnCountedResult. Both pay by invoking the shared RewardEvent, so a caller's
 * listener has to be there before the result arrives. Banner polls and delayed interstitials are
 * scheduled on this one component and are cancelled together.
 */
#include "ads/vexa_manager.h"

#include <climits>
#include <cmath>
#include <cstdio>

#include "ads/vexa_ads_data.h"
#include "ads/vexa_mask_word_manager.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/local_clock.h"
#include "engine/runtime/log.h"
#include "engine/runtime/preferences.h"
#include "sdk/pona_sdk_interface.h"
#include "sdk/sdk_manager.h"

ENGINE_COMPONENT(VexaManager) {
  // ShowBanner and ShowInter are overloaded; the casts pick the forms without arguments, as a bare
  // address would be ambiguous.
  t.Op("ShowBanner", static_cast<void (VexaManager::*)()>(&VexaManager::ShowBanner))
      .Op("HideBanner", &VexaManager::HideBanner)
      .Op("ShowBigNative", &VexaManager::ShowBigNative)
      .Op("HideBigNative", &VexaManager::HideBigNative)
      .Op("ShowInter", static_cast<void (VexaManager::*)()>(&VexaManager::ShowInter))
      .Op("TurnPollBanner", &VexaManager::TurnPollBanner);
}

VexaManager& VexaManager::Instance() {
  if (!_instance) {
    auto& e = engine::Engine::Current();
    engine::GameObject* obj = e.CreateObject(kObjectName);
    _instance = obj->AddComponent<VexaManager>();
    e.KeepAcrossSceneLoads(obj);
  }
  return *_instance;
}

// ---------------------------------------------------------------- banner and large native

void VexaManager::ShowBanner() { ShowBanner("0"); }

void VexaManager::ShowBanner(const std::string& msg) {
  // A large native ad on screen goes first; the poll is left as it is.
  if (!VexaAdsData::CanShowBanner) SDKManager::Instance().HideBigNative();
  SDKManager::Instance().ShowBanner(msg);
  Log("展示banner");
}

// The poll is not cancelled here, so while it runs its next turn shows the banner again.
void VexaManager::HideBanner() {
  SDKManager::Instance().HidenBanner();
  Log("隐藏banner");
}

void VexaManager::ShowBigNative() {
  // Has to happen here, because a poll left running would request the banner again within 8
  // seconds while the large ad is up.
  CancelCalls();  // banner polls and a pending interstitial alike
  if (!VexaAdsData::CanShowBigNative) SDKManager::Instance().HidenBanner();
  SDKManager::Instance().ShowBigNative();
  Log("展示大图");
}

void VexaManager::HideBigNative() {
  SDKManager::Instance().HideBigNative();
  // Brings back the poll that ShowBigNative cancelled. Its first call has a delay of 0, so the
  // banner does not wait out the 8 seconds.
  TurnPollBanner(true);
  Log("隐藏大图");
}

void VexaManager::ShowInter() {
  SDKManager::Instance().ShowInters();
  Log("播放插屏");
}

void VexaManager::ShowInter(float delay) {
  Schedule([this] { ShowInter(); }, delay);
}

void VexaManager::TurnPollBanner(bool show) {
  // Each call with true adds one more schedule; one cancel ends them all.
  if (show) Schedule([this] { ShowBanner(); }, 0, BANNER_POLL_SECONDS);
  else CancelCalls();
}

// ---------------------------------------------------------------- rewarded video

void VexaManager::BindRewardResult(std::function<void(VexaManager&, const std::string&)> handler) {
  // The result can arrive long after the request, so the slot's function holds a reference it can
  // test instead of a bare pointer. If this manager is gone by then, Instance supplies another.
  engine::Ref<VexaManager> self(this);
  // The slot holds one handler: this replaces whatever an earlier request left there.
  PonaSDKInterface::Instance().OnRewardVideo = [self, handler = std::move(handler)](const std::string& code) {
    handler(self ? *self : Instance(), code);
  };
  // Asked for only after the slot is filled; an answer given during this call would otherwise
  // reach the previous handler.
  SDKManager::Instance().ShowReward();
}

void VexaManager::ShowReward(bool needCd, double rewardCd) {
  BindRewardResult([needCd, rewardCd](VexaManager& m, const std::string& code) {
    m.OnPlainResult(code, needCd, rewardCd);
  });
}

void VexaManager::ShowReward(const std::string& adsCode, bool needCd, double rewardCd) {
  BindRewardResult([adsCode, needCd, rewardCd](VexaManager& m, const std::string& code) {
    m.OnCountedResult(code, adsCode, needCd, rewardCd);
  });
}

void VexaManager::OnPlainResult(const std::string& code, bool needCd, double rewardCd) {
  // Runs before the code is looked at, so a failed video starts the cooldown too.
  if (needCd) SetWatchAdsTime(rewardCd);
  if (code == "1") {
    VexaAdsData::RewardEvent.Invoke();
    // One success pays once: left in place, these listeners would be paid again by the next video.
    // A listener added during the Invoke is dropped here as well.
    VexaAdsData::RewardEvent.RemoveAllListeners();
    Log("激励视频播放成功");
  } else {
    // Otherwise the next successful video would also pay the listeners of this failed request.
    VexaAdsData::RewardEvent.RemoveAllListeners();
    Log("激励视频播放失败");
  }
}

void VexaManager::OnCountedResult(const std::string& code, const std::string& adsCode, bool needCd,
                                  double rewardCd) {
  if (needCd) SetWatchAdsTime(rewardCd);
  if (code != "1") {
    VexaAdsData::RewardEvent.RemoveAllListeners();
    Log("激励视频播放失败");
    return;
  }
  Log("激励视频播放成功");
  // Counted before the threshold is checked, so this video is included. With a threshold of 3, the
  // first two successes leave counts 1 and 2 and return below; the third gives 3, pays and sets
  // the count back to 0.
  SetWatchAdsNumber(adsCode, false);
  bool reached = OnReward(adsCode);
  Log(std::string("判断是否达成下发奖励条件：") + (reached ? "True" : "False"));
  if (!reached) return;  // listeners wait for a later success
  VexaAdsData::RewardEvent.Invoke();
  VexaAdsData::RewardEvent.RemoveAllListeners();
  SetWatchAdsNumber(adsCode, true);
}

// A code without a row in the table never reaches its reward. If a code has several rows, the
// lowest threshold decides.
bool VexaManager::OnReward(const std::string& adsCode) {
  int count = engine::Prefs::GetInt(adsCode, 0);
  for (const VexaReward& r : VexaAdsData::RewardAdsCode)
    if (r.RewardCode == adsCode && count >= r.OnRewardNumber) return true;
  return false;
}

// The ad code itself is the preferences key, so it must differ from the other keys in the store,
// such as REWARD_WAIT_TIMER.
void VexaManager::SetWatchAdsNumber(const std::string& adsCode, bool init) {
  if (init) {
    engine::Prefs::SetInt(adsCode, 0);
    Log("重置播放次数");
  } else {
    int count = engine::Prefs::GetInt(adsCode, 0);
    // Stays at INT_MAX, since adding one more would overflow a signed int.
    engine::Prefs::SetInt(adsCode, count == INT_MAX ? count : count + 1);
  }
  Log("广告点：" + adsCode + "-------已播放次数：" + std::to_string(engine::Prefs::GetInt(adsCode, 0)));
}

// ---------------------------------------------------------------- cooldown

void VexaManager::SetWatchAdsTime(double rewardCd) {
  // rewardCd is in minutes: 1.5 ends the cooldown 90 seconds from now. A new end replaces the
  // stored one, even if it is earlier.
  auto end = engine::LocalClock::Get().Now().AddSeconds(rewardCd * 60.0);
  engine::Prefs::SetString(REWARD_WAIT_TIMER, end.Format());
}

namespace {
// The stored cooldown end; nothing when absent. Unreadable text is reported and counts as
// no cooldown, so a damaged store cannot lock rewarded videos away; the text stays stored.
std::optional<engine::LocalDateTime> StoredCooldownEnd() {
  if (!engine::Prefs::HasKey(VexaManager::REWARD_WAIT_TIMER)) return std::nullopt;
  std::string text = engine::Prefs::GetString(VexaManager::REWARD_WAIT_TIMER);
  auto end = engine::LocalDateTime::Parse(text);
  if (!end)
    engine::Log::Error(std::string("preference \"") + VexaManager::REWARD_WAIT_TIMER + "\": '" + text +
                       "' is not a date and time of the form MM/dd/yyyy HH:mm:ss; the cooldown is ignored");
  return end;
}
}  // namespace

bool VexaManager::CanShowReward() {
  auto end = StoredCooldownEnd();
  return !end || engine::LocalClock::Get().Now() > *end;
}

std::optional<std::string> VexaManager::GetRewardWaitTimer() {
  auto end = StoredCooldownEnd();
  auto now = engine::LocalClock::Get().Now();
  // The end moment itself still counts as waiting, as in CanShowReward, so the last text shown is
  // "00:00".
  if (!end || now > *end) return std::nullopt;
  int64_t seconds = end->MicrosSince(now) / 1'000'000;  // the part of a second left does not show
  char buf[16];
  // 3725 seconds left give 62 minutes, which wrap to 02, and 5 seconds, so the text is "02:05".
  // Both parts stay below 60, so the text fits the buffer.
  std::snprintf(buf, sizeof buf, "%02d:%02d", static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return std::string(buf);
}

// ---------------------------------------------------------------- masked words and log

std::string VexaManager::CheckMaskWord(const std::string& field) {
  return VexaMaskWordManager::Instance().Contains(field) ? "**" : field;
}

// The switch is read at each call and governs LogError too; errors that must show without it go to
// engine::Log directly.
void VexaManager::Log(const std::string& debugLog) {
  if (canVexaDebug) engine::Log::Info("Vexa日志：" + debugLog);
}

void VexaManager::LogError(const std::string& debugError) {
  if (canVexaDebug) engine::Log::Error("Vexa警告：" + debugError);
}
