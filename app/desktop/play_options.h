#pragma once
// What `grapple play` was asked to do, shared by the command line (app_commands) and the
// window front end (app_desktop). The front end is optional: when it is linked in it sets
// WindowRunner(), otherwise play hands over to the `grapple-desktop` program (or, without a
// display, runs headless).
#include <cstdint>
#include <string>
#include <vector>

namespace desktop {

struct PlayOptions {
  std::string screenshot;  // write a PNG when the steps end (after `frames` more) and exit
  int frames = 0;          // 0: run until the window closes (or shoot when the steps end)
  long at = 0;             // >0: the screenshot is of this frame of the run (trace numbering)
  std::string scenario;    // steps run before the window's own frames
  std::string dataDir;     // preferences folder; empty: the user's data folder (memory for
                           // --screenshot/--frames runs, so they repeat exactly)
  int width = 540, height = 960;
  bool sizeGiven = false;  // --size: wins over a scenario's screen size
  uint64_t seed = 0;       // 0: from the clock (the scenario's seed wins)
  bool frameTime = false;  // show the frame-time overlay from the start
  std::string sdk;         // "android", "hostless", "ios"; empty: the channel SDK's test mode
  std::string scene;       // start at the scene of this name; empty: the startup scene
  bool fps = false;        // the game's frame-time readout from the start (F4 toggles it)
  bool timeScale = false;  // the wheel-driven time scale from the start (F5 toggles it)
  std::string trace;       // write the run's trace here, as `grapple sim` prints it
  std::string record;      // write the run as a scenario here, for `grapple sim`
  bool watch = false;      // reload the level when its scene file (or a template) changes
  bool help = false;
};

// Exit statuses of a window run; kNoDisplay asks the caller to fall back to headless.
constexpr int kNoDisplay = -1;

using WindowRun = int (*)(const PlayOptions&);
WindowRun& WindowRunner();

// False with `err` for a bad argument.
bool ParsePlayOptions(const std::vector<std::string>& args, PlayOptions& out, std::string& err);
const char* PlayHelp();

}  // namespace desktop
