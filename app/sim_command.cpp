#include <cstdio>

#include "app/commands.h"

namespace app {

int RunSim(const std::vector<std::string>&) {
  std::fprintf(stderr, "grapple sim: not available yet\n");
  return 2;
}

}  // namespace app
