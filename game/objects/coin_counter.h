#pragma once
// The coin counter on the level screen, beside the level label: it listens to every gate's
// reward, adds it to the coin total and shows the total. It belongs with the level label,
// which survives every scene load, so it hears the gates of every level.
#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/ui/text_label.h"

class CoinCounter : public engine::Component {
 public:
  engine::Ref<engine::TextLabel> display;

  void OnReward(int reward);
  void Show();

  void OnCreate() override;
  void EveryFrame() override;
  void OnDestroyed() override;

 private:
  int rewardId_ = 0;
  int shown_ = -1;
};
