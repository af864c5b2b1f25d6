#include <cstdio>

#include "app/commands.h"

namespace app {

int RunDemo(const std::vector<std::string>&) {
  std::puts("grapple: no levels yet (try grapple --help)");
  return 0;
}

}  // namespace app
