// `grapple play`: the game in a window, or the headless demo when no window can be opened.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/commands.h"
#include "app/desktop_program.h"
#include "app/desktop/play_options.h"

namespace desktop {

// Hands out the one slot the window front end registers in, by reference so that it can be
// assigned. The static lives inside the function, so it is ready even for a call from another
// file's static initialiser; it stays null where nothing registers.
WindowRun& WindowRunner() {
  static WindowRun run = nullptr;
  return run;
}

const char* PlayHelp() {
  return "usage: grapple play [options]\n"
         "  --screenshot FILE   write a picture to FILE (PNG) and exit: with --scenario, of the moment\n"
         "                      its steps end (after --frames N more frames); without, of frame 60\n"
         "  --at FRAME          with --screenshot: the picture of frame FRAME of the run (the trace's\n"
         "                      frame numbers), during the scenario's steps or after them\n"
         "  --frames N          render N frames (after the scenario's steps) and exit\n"
         "  --scenario S.json   run the scenario's steps first (e.g. a drag in progress)\n"
         "  --scene NAME        start at the scene of that name (build.json's scenes or namedScenes)\n"
         "  --size WxH          window size in pixels (default 540x960, portrait)\n"
         "  --seed N            random seed (default: from the clock)\n"
         "  --data DIR          where progress is kept\n"
         "  --frame-time        show the frame-time overlay (F3 toggles it)\n"
         "  --record FILE.json  record the run as a scenario: its settings, stored preferences and\n"
         "                      every input with its frame; grapple sim FILE.json replays it exactly\n"
         "  --trace FILE.jsonl  write the run's trace as grapple sim prints it (the same, line for\n"
         "                      line, as the trace of its recording replayed)\n"
         "  --watch             reload the level in place when its scene file or a template it\n"
         "                      places changes; a file that no longer loads shows its error and\n"
         "                      the last good level keeps running\n"
         "  --sdk NAME          android (default: the channel SDK's test mode), hostless or ios;\n"
         "                      a host-less run starts at the bootstrap scene (with --scenario:\n"
         "                      replaces its \"sdk\", as for grapple sim)\n"
         "  --fps               show the game's frame-time readout (F4 toggles it)\n"
         "  --time-scale        mouse wheel slows the game down and back (F5 toggles it)\n"
         "Mouse: the left button is the finger. Escape: the device's back key on the Android\n"
         "platform, elsewhere it asks whether to quit (Return quits). Closing the window quits.\n"
         "R: restart the level. N: the next level. F3: frame time.\n"
         "F4: the game's frame-time readout. F5: time scale on the mouse wheel.\n"
         "Without a display, play runs the first levels headless. The window is the program\n"
         "grapple-desktop, kept next to grapple (or in ../lib/grapple-punch/): play runs it in\n"
         "its place with the same options.\n";
}

namespace {

// Reads a whole decimal number within lo to hi and leaves out alone when it refuses. At most 18
// characters are taken, which fit a long long, so strtoll cannot overflow; text left after the
// digits, as in "12x", is refused.
bool ParseInt(const std::string& s, long long lo, long long hi, long long& out) {
  if (s.empty() || s.size() > 18) return false;
  char* end = nullptr;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (*end != '\0' || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

// Reads the options in one pass, then checks the combinations, so the order of the options does
// not matter to those checks. The first problem ends it with false and err set, with o possibly
// half filled. --help is only noted, so a bad option after it is still an error.
bool ParsePlayOptions(const std::vector<std::string>& args, PlayOptions& o, std::string& err) {
  bool framesGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value, whatever it looks like, and moves i on so the
    // loop does not read it as an option. An absent or empty one is refused. a still refers to the
    // option after the move, which keeps the messages right.
    auto value = [&](std::string& v) {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        err = a + " needs a value";
        return false;
      }
      v = args[++i];
      return true;
    };
    std::string v;
    long long n = 0;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (a == "--scenario") {
      if (!value(o.scenario)) return false;
    } else if (a == "--scene") {
      if (!value(o.scene)) return false;
    } else if (a == "--fps") {
      o.fps = true;
    } else if (a == "--time-scale") {
      o.timeScale = true;
    } else if (a == "--data") {
      if (!value(o.dataDir)) return false;
    } else if (a == "--trace") {
      if (!value(o.trace)) return false;
    } else if (a == "--record") {
      if (!value(o.record)) return false;
    } else if (a == "--watch") {
      o.watch = true;
    } else if (a == "--at") {
      if (!value(v)) return false;
      if (!ParseInt(v, 1, 100000000, n)) {
        err = "--at needs a frame number from 1 to 100000000, not '" + v + "'";
        return false;
      }
      o.at = static_cast<long>(n);
    } else if (a == "--frames") {
      if (!value(v)) return false;
      if (!ParseInt(v, 1, 10000000, n)) {
        err = "--frames needs a whole number from 1 to 10000000, not '" + v + "'";
        return false;
      }
      o.frames = static_cast<int>(n);
      // Kept apart from the count, since the checks below ask whether --frames was given, not what
      // o.frames holds.
      framesGiven = true;
    } else if (a == "--seed") {
      if (!value(v)) return false;
      // 2^53 is the bound up to which a double holds each whole number exactly; 0 is refused too.
      if (!ParseInt(v, 1, (1LL << 53), n)) {
        err = "--seed needs a positive whole number, not '" + v + "'";
        return false;
      }
      o.seed = static_cast<uint64_t>(n);
    } else if (a == "--size") {
      if (!value(v)) return false;
      size_t x = v.find('x');
      long long w = 0, h = 0;
      // Split at the first x: "540x960" gives 540 and 960, while "540x960x2" fails on "960x2".
      // Without an x the test stops before substr is reached.
      if (x == std::string::npos || !ParseInt(v.substr(0, x), 90, 8192, w) || !ParseInt(v.substr(x + 1), 160, 8192, h)) {
        err = "--size needs WIDTHxHEIGHT in pixels (at least 90x160), not '" + v + "'";
        return false;
      }
      o.width = static_cast<int>(w);
      o.height = static_cast<int>(h);
      o.sizeGiven = true;
    } else if (a == "--frame-time") {
      o.frameTime = true;
    } else if (a == "--sdk") {
      if (!value(v)) return false;
      if (v != "android" && v != "hostless" && v != "ios") {
        err = "--sdk needs android, hostless or ios, not '" + v + "'";
        return false;
      }
      o.sdk = v;
    } else {
      err = "unknown option '" + a + "'";
      return false;
    }
  }
  if ((o.fps || o.timeScale) && !o.record.empty()) {
    err = "--fps and --time-scale do not go with --record: the aids are objects in the game, which a replay would not have";
    return false;
  }
  if (o.watch && !o.record.empty()) {
    err = "--watch and --record do not go together: a reload from changed files is no input a replay could make";
    return false;
  }
  if (!o.trace.empty() && o.trace == o.record) {
    err = "--trace and --record need two files";
    return false;
  }
  // The parser accepts no frame below 1, so 0 can stand for --at not given.
  if (o.at > 0 && o.screenshot.empty()) {
    err = "--at needs --screenshot FILE";
    return false;
  }
  if (o.at > 0 && framesGiven) {
    err = "--at and --frames do not go together: --at names the frame";
    return false;
  }
  // A lone --screenshot has nothing else to end on and gets 60 frames; --frames, --at or a
  // scenario each settle the moment themselves.
  if (!o.screenshot.empty() && !framesGiven && o.at == 0 && o.scenario.empty()) o.frames = 60;
  return true;
}

}  // namespace desktop

namespace app {

namespace {

// A variable that is set but empty counts as no display.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace

// Parses the options, then opens the window here, hands over to the desktop program or falls back
// to the headless demo. Returns 2 for bad options, 0 after the help and 1 when a window is needed
// but cannot be had; otherwise the status of whatever ran.
int RunPlay(const std::vector<std::string>& args) {
  desktop::PlayOptions o;
  std::string err;
  if (!desktop::ParsePlayOptions(args, o, err)) {
    std::fprintf(stderr, "grapple play: %s (try grapple play --help)\n", err.c_str());
    return 2;
  }
  if (o.help) {
    std::fputs(desktop::PlayHelp(), stdout);
    return 0;
  }
  // What the headless demo cannot stand in for. Options outside this list, such as --scene or
  // --seed, do not stop the fallback, which starts the demo without arguments.
  const bool windowOnly = !o.screenshot.empty() || o.frames > 0 || !o.scenario.empty() || !o.trace.empty() ||
                          !o.record.empty() || o.watch;
  // Starts as no display, so a branch that opens no window ends in the fallback below.
  int status = desktop::kNoDisplay;
  // The display is looked at first: without one the desktop program is never started.
  if (!HasDisplay()) {
    std::fprintf(stderr, "grapple play: no display (DISPLAY is not set)\n");
  } else if (desktop::WindowRunner()) {
    // The runner may itself answer kNoDisplay, which leads to the same fallback.
    status = desktop::WindowRunner()(o);
  } else {
    std::string err;
    // On success this does not return, and the desktop program gets the untouched args to parse
    // again. What follows runs only on failure.
    RunInDesktopProgram("play", args, err);
    std::fprintf(stderr, "grapple play: no window front end: %s\n", err.c_str());
  }
  if (status != desktop::kNoDisplay) return status;
  // A screenshot or a scripted window run cannot be honoured headless: say so, do not pretend.
  if (windowOnly) {
    std::fprintf(stderr, "grapple play: --screenshot, --frames, --scenario, --trace, --record and --watch need a window\n");
    return 1;
  }
  std::fprintf(stderr, "grapple play: playing headless instead\n");
  return RunDemo({});
}

}  // namespace app
