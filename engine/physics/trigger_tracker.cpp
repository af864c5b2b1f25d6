#include "engine/physics/trigger_tracker.h"

#include <algorithm>

namespace engine {

void TriggerTracker::Advance(std::vector<Key>& current, std::vector<size_t>& fresh) {
  // Both lists are sorted: one walk along them finds what is new.
  fresh.clear();
  size_t j = 0;
  for (size_t i = 0; i < current.size(); ++i) {
    while (j < previous_.size() && previous_[j] < current[i]) ++j;
    if (j == previous_.size() || previous_[j] != current[i]) fresh.push_back(i);
  }
  previous_.swap(current);
}

void TriggerTracker::Forget(long order) {
  std::erase_if(previous_, [order](const Key& k) { return k.first == order || k.second == order; });
}

}  // namespace engine
