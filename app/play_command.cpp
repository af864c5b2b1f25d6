#include <cstdio>

#include "app/commands.h"

namespace app {

// Until the window exists, play means the headless demo.
int RunPlay(const std::vector<std::string>& args) { return RunDemo(args); }

}  // namespace app
