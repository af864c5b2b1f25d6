#pragma once
// The tabbed test canvas: four tab buttons, each hiding every panel of GamePanel (in list
// order) and then showing its own.
#include <vector>

#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/ui/button.h"

class CanvasManager : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> GamePanel;
  engine::Ref<engine::Button> LoginButton;
  engine::Ref<engine::GameObject> LoginPanel;
  engine::Ref<engine::Button> AdsButton;
  engine::Ref<engine::GameObject> AdsPanel;
  engine::Ref<engine::Button> PayButton;
  engine::Ref<engine::GameObject> PayPanel;
  engine::Ref<engine::Button> OtherMethodsButton;
  engine::Ref<engine::GameObject> OtherMethodsPanel;

  void BeforeFirstFrame() override;
  void ResetPanel();
  // What a tab button does: every panel hidden, then `panel` shown.
  void Show(const engine::Ref<engine::GameObject>& panel);
};
