// `grapple sim SCENARIO.json`: one headless, deterministic run; its trace goes to stdout as
// JSON Lines, errors to stderr.
#include <cstdio>
#include <iostream>

#include "app/commands.h"
#include "app/process_clock.h"
#include "app/scenario_runner.h"
#include "engine/runtime/log.h"

namespace app {

namespace {

void PrintSimHelp() {
  std::puts(
      "usage: grapple sim [--assets DIR] [--sdk android|hostless|ios] [--scene NAME] [--timing] SCENARIO.json\n"
      "\n"
      "Runs the scenario headless and prints its trace as JSON Lines on stdout: log lines,\n"
      "scene loads, preference writes, haptics, sounds, objects shown and hidden, label texts,\n"
      "clicks, host traffic, and a final summary. Exit status: 0 the run completed, 1 a step\n"
      "failed, 2 bad arguments or a bad scenario.\n"
      "\n"
      "--scene starts at the scene of that name (its \"start_scene\").\n"
      "--sdk replaces the scenario's \"sdk\" key. Without one, runs use the Android\n"
      "implementation over a scripted host in the channel SDK's test mode; a host-less run\n"
      "starts at the bootstrap scene, since a host-less login never passes the startup gate.\n"
      "--timing prints on stderr how long after the process started the first frame ended and\n"
      "the run ended (the start estimated from the CPU time used before main).");
}

}  // namespace

// Parses the arguments, loads the scenario, checks it against the assets and only then runs it.
// Each refusal before Run returns 2 with its reason on stderr and nothing on stdout; from Run on,
// the status is Run's own 0 or 1.
int RunSim(const std::vector<std::string>& args) {
  std::string file, assets;
  bool timing = false;
  nlohmann::json overrides = nlohmann::json::object();
  // Options and the scenario may come in any order, and a repeated option's last value wins:
  // "a.json --scene A --scene B" leaves file "a.json" and start_scene "B". The value is taken with
  // ++i, so the loop does not read it again as an argument.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      PrintSimHelp();
      return 0;
    }
    if (args[i] == "--timing") {
      timing = true;
    } else if (args[i] == "--assets") {
      if (i + 1 == args.size()) {
        std::fprintf(stderr, "grapple sim: --assets needs a folder\n");
        return 2;
      }
      assets = args[++i];
    } else if (args[i] == "--scene") {
      if (i + 1 == args.size() || args[i + 1].empty()) {
        std::fprintf(stderr, "grapple sim: --scene needs a scene name\n");
        return 2;
      }
      overrides["start_scene"] = args[++i];
    } else if (args[i] == "--sdk") {
      if (i + 1 == args.size()) {
        std::fprintf(stderr, "grapple sim: --sdk needs android, hostless or ios\n");
        return 2;
      }
      // Not checked here: the value goes in as a top-level key and is checked with the rest of the
      // scenario on load.
      overrides["sdk"] = args[++i];
    } else if (!args[i].empty() && args[i][0] == '-') {
      std::fprintf(stderr, "grapple sim: unknown option '%s' (try grapple sim --help)\n", args[i].c_str());
      return 2;
    } else if (!file.empty()) {
      std::fprintf(stderr, "grapple sim: one scenario at a time\n");
      return 2;
    } else {
      file = args[i];
    }
  }
  if (file.empty()) {
    std::fprintf(stderr, "grapple sim: no scenario given (try grapple sim --help)\n");
    return 2;
  }
  ScenarioRunner runner;
  std::string err;
  if (!runner.LoadFile(file, err, overrides)) {
    std::fprintf(stderr, "grapple sim: %s\n", err.c_str());
    return 2;
  }
  // The folder must be set before CheckAssets, which looks at the root the run will use; an empty
  // one keeps the default.
  if (!assets.empty()) runner.SetAssetsRoot(assets);
  if (!runner.CheckAssets(err)) {
    std::fprintf(stderr, "grapple sim: %s\n", err.c_str());
    return 2;
  }
  engine::Log::SetStderr(false);  // every log line is in the trace already
  // Stays -1 if the run ends before its first frame does. The hook holds a reference to it, so it
  // must outlive Run.
  double firstFrame = -1;
  if (timing) runner.OnFirstFrame([&firstFrame] { firstFrame = ProcessClock::SinceStartMs(); });
  int status = runner.Run(std::cout, err);
  // Pushes the trace out before the error line, so the two come in order when both go to one
  // terminal.
  std::cout.flush();
  if (status != 0) std::fprintf(stderr, "grapple sim: %s\n", err.c_str());
  if (timing) std::fprintf(stderr, "grapple sim: timing: %s\n", ProcessClock::TimingLine(firstFrame).c_str());
  return status;
}

}  // namespace app
