/*
 * Keeps the listener list and hands each event, stamped with frame and time, to listeners in the
 * order they were added.
 */
#include "engine/runtime/trace.h"

#include <cmath>

namespace engine {

int Trace::AddListener(Listener l) {
  listeners_.emplace_back(nextId_, std::move(l));
  return nextId_++;
}

void Trace::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

void Trace::Dispatch(nlohmann::json e) {
  e["frame"] = frame_;
  // Four decimals: 1.23456 becomes 1.2346.
  e["t"] = std::round(time_ * 10000.0) / 10000.0;
  auto copy = listeners_;  // a listener may remove itself
  for (auto& [id, l] : copy) l(e);
}

}  // namespace engine
