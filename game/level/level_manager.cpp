/*
 * Carries the player from level to level: it turns the stored level number into a scene load,
 * starts play at the first touch and brings up the win or lose panel. The ways to advance,
 * rewarded videos included, meet in Advance, which stores both numbers and hands over to
 * RestartLevel, the one place here that loads a scene. RestartLevel also raises a load count,
 * which ties a delayed win panel to the load it was earned in. OnCreate has to run first, because
 * it sets the instance and the last level that RestartLevel compares against.
 */
#include "game/level/level_manager.h"

#include <algorithm>

#include "ads/vexa_ads_data.h"
#include "ads/vexa_manager.h"
#include "engine/input/touch.h"
#include "engine/media/blur_source.h"
#include "engine/media/blurred_background_image.h"
#include "engine/media/camera.h"
#include "engine/media/haptics.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/per_engine.h"
#include "engine/runtime/preferences.h"
#include "engine/runtime/random.h"

// -1 means not read yet. StoredLevel answers 1 or more, so a real level number is never mistaken
// for it.
int LevelManager::_level = -1;

namespace {
engine::Ref<LevelManager> g_levelManager;
}

LevelManager* LevelManager::Instance() { return g_levelManager.get(); }

namespace {
// Levels count from 1: a stored number below that (a damaged or hand-edited file) would name
// the bootstrap scene or no scene at all, so it plays level 1.
int StoredLevel() { return std::max(1, engine::Prefs::GetInt(LevelManager::SAVED_LEVEL, 1)); }
}  // namespace

int LevelManager::Level() {
  if (_level == -1) _level = StoredLevel();
  return _level;
}

namespace {
struct StartedPlaying {
  engine::SceneEvent event;
};
}  // namespace

// One per engine: handlers of one run never hear another's.
engine::SceneEvent& LevelManager::OnStartedPlaying() { return engine::PerEngine<StartedPlaying>().event; }

void LevelManager::OnCreate() {
  g_levelManager = this;
  engine::KeepAcrossSceneLoads(&gameObject());
  // Level n sits at build index n + 1, so the first two scenes are not levels: 12 scenes in the
  // build give levels 1 to 10 at indexes 2 to 11.
  lastLevel = engine::Engine::Current().sceneCountInBuild() - 2;
  // Read from storage again instead of through Level(), which would keep a number cached before
  // this object was created.
  _level = StoredLevel();
  displayedLevel = engine::Prefs::GetInt(DISPLAYED_LEVEL, 1);
  ShowLabel();
}

void LevelManager::OnDestroyed() { StopWaitingForTouch(); }

void LevelManager::ShowLabel() {
  if (levelDisplay) levelDisplay->SetText("关卡 " + std::to_string(displayedLevel));
}

void LevelManager::RestartLevel() {
  int level = Level();
  // Only the local copy is replaced. With lastLevel 10 and _level 13, one of levels 1 to 10 is
  // loaded, _level stays 13 and the next single advance makes it 14.
  if (level > lastLevel) level = engine::Random::Range(1, lastLevel + 1);
  if (winPanel) winPanel->SetActive(false);
  if (losePanel) losePanel->SetActive(false);
  ShowLabel();
  isPlaying_ = false;
  // A win panel still waiting from the previous load compares its number with this one and stays
  // hidden.
  ++loads_;
  engine::Engine::Current().LoadScene(level + 1);
  // One handler at most: a restart before the first touch must not count that touch twice.
  if (firstTouchId_ == 0)
    firstTouchId_ = engine::Touch::OnFingerDown().Add([this](const engine::Finger& f) { OnFingerDown(f); }, this);
}

void LevelManager::OnFingerDown(const engine::Finger&) {
  // Set before the event is raised, so a listener that asks IsPlaying already gets true.
  isPlaying_ = true;
  OnStartedPlaying().Invoke();
  StopWaitingForTouch();
}

void LevelManager::StopWaitingForTouch() {
  // An id of 0 means no handler is registered, which makes a repeated call harmless, such as
  // destruction after play has begun.
  if (firstTouchId_ == 0) return;
  engine::Touch::OnFingerDown().Remove(firstTouchId_);
  firstTouchId_ = 0;
}

void LevelManager::NextLevel() { Advance(1); }
void LevelManager::NextLevel2() { Advance(2); }

void LevelManager::Advance(int levels) {
  engine::Haptics::LightImpact();
  // Going through Level() reads the stored number first if nothing has done so yet; adding to the
  // raw -1 would save a wrong level.
  _level = Level() + levels;
  displayedLevel += levels;
  engine::Prefs::SetInt(DISPLAYED_LEVEL, displayedLevel);
  engine::Prefs::SetInt(SAVED_LEVEL, _level);
  RestartLevel();
}

void LevelManager::ShowWin() {
  isPlaying_ = false;
  // The load number is copied now and compared when the delay ends. If ShowWin runs during load 4
  // and a restart makes it 5, the two differ and no panel appears over the new scene.
  int load = loads_;
  Schedule(
      [this, load] {
        if (load == loads_) ShowWinDelayed();
      },
      WIN_PANEL_DELAY);
}

void LevelManager::ShowWinDelayed() { ShowPanel(winPanel); }

void LevelManager::ShowLose() {
  isPlaying_ = false;
  ShowPanel(losePanel);
}

void LevelManager::ShowPanel(const engine::Ref<engine::GameObject>& panel) {
  if (!panel) return;
  engine::BlurSource* blur = nullptr;
  // Looked up at each showing, because the panels outlive the scene whose camera they blur. A
  // missing source is logged but does not hold the panel back, so its buttons stay within reach.
  if (engine::Camera* cam = engine::Camera::main()) blur = cam->gameObject().GetComponent<engine::BlurSource>();
  if (auto* image = panel->GetComponentInChildren<engine::BlurredBackgroundImage>(true)) image->SetSource(blur);
  if (!blur) engine::Log::Error("LevelManager: the main camera has no blur source for " + panel->name());
  panel->SetActive(true);
}

ENGINE_COMPONENT(LevelManager) {
  t.Field("winPanel", &LevelManager::winPanel)
      .Field("losePanel", &LevelManager::losePanel)
      .Field("levelDisplay", &LevelManager::levelDisplay)
      .Op("NextLevel", &LevelManager::NextLevel)
      .Op("NextLevel2", &LevelManager::NextLevel2)
      .Op("RestartLevel", &LevelManager::RestartLevel)
      .Op("ShowWin", &LevelManager::ShowWin)
      .Op("ShowWinDelayed", &LevelManager::ShowWinDelayed)
      .Op("ShowLose", &LevelManager::ShowLose)
      .Op("LoseAdsPassLevel", &LevelManager::LoseAdsPassLevel)
      .Op("WinAdsPassLevel", &LevelManager::WinAdsPassLevel);
}

// The advance waits on the reward event until the ad layer reports the video's result; no
// cooldown is asked for or started.
void LevelManager::LoseAdsPassLevel() {
  // The listener is added before the video is requested, so a result reported during that call is
  // not missed. The reference is tested when the reward arrives, since the manager may be gone by
  // then.
  VexaAdsData::RewardEvent.AddListener([self = engine::Ref<LevelManager>(this)] {
    if (self) self->NextLevel();
  });
  VexaManager::Instance().ShowReward(false, 0);
}

void LevelManager::WinAdsPassLevel() {
  VexaAdsData::RewardEvent.AddListener([self = engine::Ref<LevelManager>(this)] {
    if (self) self->NextLevel2();
  });
  VexaManager::Instance().ShowReward(false, 0);
}
