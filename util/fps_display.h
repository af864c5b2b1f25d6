#pragma once
// Frame time and frame rate in the top-left corner: a moving average of the real frame time
// (factor 0.1 per frame, blind to the time scale), drawn by the overlay pass in dark blue at
// 2 % of the screen height.
#include <string>

#include "engine/runtime/component.h"

class FPSDisplay : public engine::Component {
 public:
  float deltaTime = 0;

  void EveryFrame() override;
  void OnOverlay() override;
  // "16.7 ms (60 fps)" for the current average.
  std::string Text() const;
};
