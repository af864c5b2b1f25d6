// `grapple`: play the game, run a scenario, or play the demo headless.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/commands.h"

namespace {

void PrintHelp() {
  std::puts(
      "grapple - Grapple Punch\n"
      "\n"
      "usage:\n"
      "  grapple [play] [options]    play in a window (headless demo when there is no display)\n"
      "  grapple sim SCENARIO.json   run a scenario headless and print its trace as JSON Lines\n"
      "  grapple demo                play every level headless with its recorded drags\n"
      "  grapple COMMAND --help      help on one command\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h" || args[0] == "help")) {
    PrintHelp();
    return 0;
  }
  std::string command = "play";
  if (!args.empty() && args[0].rfind("-", 0) != 0) {
    command = args[0];
    args.erase(args.begin());
  }
  if (command == "play") return app::RunPlay(args);
  if (command == "sim") return app::RunSim(args);
  if (command == "demo") return app::RunDemo(args);
  std::fprintf(stderr, "grapple: unknown command '%s' (try grapple --help)\n", command.c_str());
  return 2;
}
