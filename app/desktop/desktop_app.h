#pragma once
// The window run of the game: one GameSession driven by real time (or a fixed 1/60 s step
// for --frames/--screenshot runs, so they repeat exactly), shown each frame.
// Frame: window events -> engine input injection -> engine frame -> sounds started ->
// 3D view -> interface layer and overlays -> (screenshot) -> swap.
// The front end only reads engine state and injects input; game logic stays in the engine.
#include "app/desktop/play_options.h"

namespace desktop {

class DesktopApp {
 public:
  // An exit status: 0 done, 1 the run failed, 2 a bad scenario, kNoDisplay no display.
  int Run(const PlayOptions& options);
};

}  // namespace desktop
