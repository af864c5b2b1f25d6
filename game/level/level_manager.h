#pragma once
// The level manager: the one object that outlives every level.
//
// Guarantees: the level number ("LEVEL") and the shown number ("DISPLAYED_LEVEL") are read
// from the preferences store on creation and written, shown number first, only when
// advancing; level n is build index n + 1; past the last level that has a scene every load
// draws one of the existing levels at random (seeded engine random) while both numbers keep
// counting; only the first touch after each load starts play; the win panel appears 3 seconds
// of game time after ShowWin unless another level has been loaded meanwhile.
// Assumes: it sits in the bootstrap scene with its panels and label below its own object, so
// all of them survive scene loads together; the main camera of each level carries the blur
// source the panels show behind them.
#include <string>

#include "engine/input/finger.h"
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/scene_event.h"
#include "engine/ui/text.h"

class LevelManager : public engine::Component {
 public:
  static constexpr const char* SAVED_LEVEL = "LEVEL";
  static constexpr const char* DISPLAYED_LEVEL = "DISPLAYED_LEVEL";
  static constexpr float WIN_PANEL_DELAY = 3;

  // ---- settings
  engine::Ref<engine::GameObject> winPanel;
  engine::Ref<engine::GameObject> losePanel;
  engine::Ref<engine::Text> levelDisplay;

  // ---- state
  int lastLevel = 0;       // highest level number that has a scene
  int displayedLevel = 0;  // the number the player sees

  static LevelManager* Instance();
  // The current level number; read from storage on first use.
  static int Level();
  // Raised at the first touch of each level; add and remove listeners on it.
  static engine::SceneEvent& OnStartedPlaying();

  bool IsPlaying() const { return isPlaying_; }
  void SetPlaying(bool on) { isPlaying_ = on; }

  // Entry points for scene bindings (panel buttons and the like).
  void NextLevel();
  void NextLevel2();
  void RestartLevel();
  void ShowWin();
  void ShowWinDelayed();
  void ShowLose();
  // Rewarded-video skips: a granted video moves one level on after a loss, two after a win.
  void LoseAdsPassLevel();
  void WinAdsPassLevel();

  // First-touch handler, registered by RestartLevel.
  void OnFingerDown(const engine::Finger& finger);

  void OnCreate() override;
  void OnDestroyed() override;

 protected:
  // Advances both numbers by `levels`, stores them and loads the result.
  void Advance(int levels);

 private:
  void ShowPanel(const engine::Ref<engine::GameObject>& panel);
  void ShowLabel();
  void StopWaitingForTouch();

  static int _level;
  bool isPlaying_ = false;
  int firstTouchId_ = 0;
  int loads_ = 0;  // counts RestartLevel calls, so a win shown late never lands on a newer level
};
