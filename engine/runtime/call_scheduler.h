#pragma once
// Delayed and repeating calls owned by components (Component::Schedule, CallLater...).
// Guarantees: once per frame, every call whose time has come runs, in due-time order (ties in
// the order scheduled), each at most once per frame even if a repeat interval is shorter than
// the frame; a call cancelled, or whose owner's destroy was asked for, does not run; a call
// may schedule or cancel others (those come due from the next run); an exception in a call is
// logged and ends that call only. Calls are not routines: they keep their times while their
// object is inactive.
// Assumes: an owner's calls are cancelled before the owner is freed (the object world does it
// on destroy); the time state outlives the scheduler.
// How: a flat list; each run collects the due ones first, sorts them by (due time, id) and
// runs each found again by id, so a list changed by a call is still read safely. Cancelled
// entries are dropped at the end of the run.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/runtime/time.h"

namespace engine {

class Component;

class CallScheduler {
 public:
  explicit CallScheduler(const TimeState& time) : time_(time) {}

  // First due after `delay` seconds of game time, then every `every` seconds (none if <= 0).
  void Schedule(Component& owner, std::function<void()> call, float delay, float every);
  void Cancel(const Component& owner);
  void RunDue();

 private:
  struct Call {
    uint64_t id = 0;
    Component* owner = nullptr;
    std::function<void()> call;
    double due = 0;
    float every = -1;
    bool cancelled = false;
  };

  const TimeState& time_;
  std::vector<Call> calls_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
