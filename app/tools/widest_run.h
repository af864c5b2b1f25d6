#pragma once
// Where a solver's answer sits among neighbouring wins: the middle of the widest run of winning
// choices, so that a slightly different drag or steer (another compiler or build) still wins.
#include <vector>

namespace app {

// The index in the middle of the first widest run of true values; -1 when there is none.
inline int MiddleOfWidestRun(const std::vector<bool>& wins) {
  int best = -1, bestLength = 0;
  for (int i = 0, n = static_cast<int>(wins.size()); i < n;) {
    if (!wins[static_cast<size_t>(i)]) {
      ++i;
      continue;
    }
    int j = i;
    while (j < n && wins[static_cast<size_t>(j)]) ++j;
    if (j - i > bestLength) best = (i + j - 1) / 2, bestLength = j - i;
    i = j;
  }
  return best;
}

}  // namespace app
