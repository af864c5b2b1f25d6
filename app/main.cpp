// `grapple`: play the game, run a scenario, play the demo headless, or check, solve and draw levels.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/process_clock.h"

namespace {

void PrintHelp() {
  std::puts(
      "grapple - Grapple Punch\n"
      "\n"
      "usage:\n"
      "  grapple [play] [options]    play in a window (headless demo when there is no display)\n"
      "  grapple sim SCENARIO.json   run a scenario headless and print its trace as JSON Lines\n"
      "  grapple demo                play every level headless with its recorded drags\n"
      "  grapple check [SCENE...]    check that levels load, are complete and win as recorded\n"
      "  grapple check --report      a table per level: throws, difficulty, time to the win\n"
      "  grapple solve SCENE         search drags that win a level (--write records them)\n"
      "  grapple render SCENE -o F   a side view of a level as PNG, SVG or PDF (--all: every level)\n"
      "  grapple COMMAND --help      help on one command\n"
      "\n"
      "The window and the level drawer are the program grapple-desktop, kept next to grapple\n"
      "(or in ../lib/grapple-punch/): play with a display and render run it in their place.\n");
}

}  // namespace

// Picks the command from the first argument and passes the rest to it; the command's return value
// becomes the exit status. With no arguments, or when the first begins with a dash, the command is
// play: `grapple --fps` is RunPlay with "--fps", while `grapple sim a.json` is RunSim with just
// "a.json".
int main(int argc, char** argv) {
  app::ProcessClock::MarkMain();
  std::vector<std::string> args(argv + 1, argv + argc);
  // Only the first argument is looked at, so `grapple sim --help` goes on to RunSim with its
  // "--help".
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    PrintHelp();
    return 0;
  }
  std::string command = "play";
  // An option stays in args for play to parse; only a command word is taken out.
  if (!args.empty() && args[0].rfind("-", 0) != 0) {
    command = args[0];
    args.erase(args.begin());
  }
  if (command == "play") return app::RunPlay(args);
  if (command == "sim") return app::RunSim(args);
  if (command == "demo") return app::RunDemo(args);
  if (command == "check") return app::RunCheck(args);
  if (command == "solve") return app::RunSolve(args);
  if (command == "render") return app::RunRender(args);
  std::fprintf(stderr, "grapple: unknown command '%s' (try grapple --help)\n", command.c_str());
  // The same status RunPlay gives for a bad option, with the message kept off stdout.
  return 2;
}
