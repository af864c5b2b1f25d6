/*
 * Holds components' delayed and repeating calls in one list measured against the shared game time;
 * cancelling only marks an entry, and RunDue is the one place that removes it.
 */
#include "engine/runtime/call_scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/runtime/component.h"
#include "engine/runtime/guarded.h"

namespace engine {

void CallScheduler::Schedule(Component& owner, std::function<void()> call, float delay, float every) {
  Call s;
  s.id = nextId_++;
  s.owner = &owner;
  s.call = std::move(call);
  s.due = time_.time + std::max(0.f, delay);
  s.every = every;
  calls_.push_back(std::move(s));
}

void CallScheduler::Cancel(const Component& owner) {
  // Erasing here would shift the list under a RunDue in progress, since a running call may cancel.
  for (auto& s : calls_)
    if (s.owner == &owner) s.cancelled = true;
}

void CallScheduler::RunDue() {
  std::vector<std::pair<double, uint64_t>> due;
  for (auto& s : calls_)
    if (!s.cancelled && s.due <= time_.time + kTimeEpsilon) due.emplace_back(s.due, s.id);
  std::sort(due.begin(), due.end());
  for (auto& [when, id] : due) {
    auto it = std::find_if(calls_.begin(), calls_.end(), [id = id](const Call& s) { return s.id == id; });
    if (it == calls_.end() || it->cancelled || (it->owner && it->owner->destroyed())) continue;
    std::function<void()> call = it->call;  // the call may schedule more and move the list
    Component* owner = it->owner;
    // Updated before the call, which may invalidate the iterator. Stepping from the old due time
    // avoids drift: due 1.0, every 0.5, run at 1.02, next due 1.5.
    if (it->every > 0) it->due += it->every;
    else it->cancelled = true;
    Guarded("scheduled call", owner, call);
  }
  std::erase_if(calls_, [](const Call& s) { return s.cancelled; });
}

}  // namespace engine
