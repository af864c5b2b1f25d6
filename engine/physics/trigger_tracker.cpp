#include "engine/physics/trigger_tracker.h"

#include <algorithm>

namespace engine {

void TriggerTracker::Advance(const std::vector<Key>& current, std::vector<size_t>& fresh) {
  fresh.clear();
  for (size_t i = 0; i < current.size(); ++i)
    if (!std::binary_search(previous_.begin(), previous_.end(), current[i])) fresh.push_back(i);
  previous_ = current;
}

void TriggerTracker::Forget(long order) {
  std::erase_if(previous_, [order](const Key& k) { return k.first == order || k.second == order; });
}

}  // namespace engine
