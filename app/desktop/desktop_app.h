#pragma once
// The window run of the game: one GameSession advanced by a scenario's fixed frame time (1/60 s
// unless a scenario says otherwise), paced by real time when played, shown each frame; with
// --trace its trace is written as `grapple sim` prints it, with --record its inputs become a
// scenario that `grapple sim` replays to the same trace.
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
