#pragma once
// The subcommands of `grapple`. Each returns the process exit status:
// 0 success, 1 the run failed, 2 bad arguments or a bad input file.
#include <string>
#include <vector>

namespace app {

int RunPlay(const std::vector<std::string>& args);  // a window; headless demo without a display
int RunSim(const std::vector<std::string>& args);   // a scenario, trace on stdout
int RunDemo(const std::vector<std::string>& args);  // the first levels with their recorded drags
int RunCheck(const std::vector<std::string>& args);   // what a playable level needs
int RunSolve(const std::vector<std::string>& args);   // search drags that win a level
int RunRender(const std::vector<std::string>& args);  // a picture of a level or of all

}  // namespace app
