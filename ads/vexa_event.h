#pragma once
// A parameterless multicast event: listeners run in the order they were added.
// Invoke runs a snapshot, so a listener that adds or clears listeners does not disturb the
// call in progress; what it adds runs from the next Invoke on.
#include <cstddef>
#include <functional>
#include <vector>

class VexaEvent {
 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void Invoke() const {
    auto snapshot = listeners_;
    for (auto& l : snapshot)
      if (l) l();
  }
  size_t listenerCount() const { return listeners_.size(); }

 private:
  std::vector<std::function<void()>> listeners_;
};
