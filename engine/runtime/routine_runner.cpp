/*
 * Owns the coroutine frames of started routines and decides when each continues. Start takes the
 * frame over and runs it to its first wait; Resume records what it waits for together with the
 * current frame and step counts; ResumeDue compares those counts with the clock in later phases.
 * Stopping and finishing only mark an entry, and DropFinished removes it from the list.
 */
#include "engine/runtime/routine_runner.h"

#include <algorithm>
#include <string>

#include "engine/runtime/component.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"

namespace engine {

// One started routine. The running flag is up while its code is on the call stack, stopped asks
// for its end, and finished means the frame is destroyed and h is empty.
struct RoutineRunner::Entry {
  uint64_t id = 0;
  Component* owner = nullptr;
  Routine::Handle h;
  WaitKind wait = WaitKind::None;
  double wakeTime = 0;
  long suspendFrame = 0;
  long suspendStep = 0;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

RoutineRunner::RoutineRunner(const TimeState& time) : time_(time) {}
RoutineRunner::~RoutineRunner() { Clear(); }

// The routine is taken by value, so when the start is refused its frame is destroyed with the
// parameter.
RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
  if (owner.destroyed() || !owner.owner_ || !owner.owner_->activeInHierarchy()) {
    Log::Error("routine of " + (owner.owner_ ? owner.name() : std::string("?")) +
               " not started: its object is inactive");
    return {};
  }
  auto e = std::make_unique<Entry>();
  e->id = nextId_++;
  e->owner = &owner;
  e->h = routine.Release();
  if (!e->h) return {};
  Entry& r = *e;
  // Listed before the first resume so that the routine can already be found by Stop and StopAll.
  // Entries live on the heap, so r stays valid if the routine starts others and the vector grows.
  routines_.push_back(std::move(e));
  uint64_t id = r.id;
  Resume(r);
  return {id};
}

void RoutineRunner::Resume(Entry& r) {
  r.running = true;
  r.h.resume();
  r.running = false;
  auto& p = r.h.promise();
  if (p.error) {
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& ex) {
      Log::Error("routine of " + r.owner->name() + " failed: " + ex.what());
    } catch (...) {
      Log::Error("routine of " + r.owner->name() + " failed");
    }
    // Sends a failed routine through the same clean-up as one that was stopped.
    r.stopped = true;
  }
  if (r.stopped || r.h.done()) {
    r.h.destroy();
    r.h = {};
    r.finished = true;
    return;
  }
  r.wait = p.wait;
  // Only Seconds waits use this: Seconds{0.5f} asked for at time 2.0 wakes at 2.5.
  r.wakeTime = time_.time + p.seconds;
  r.suspendFrame = time_.frameCount;
  r.suspendStep = time_.physicsStepCount;
}

void RoutineRunner::ResumeDue(WaitKind phase) {
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    Entry& r = *routines_[i];
    // The finished test comes first because the owner of a finished entry may already be freed.
    if (r.finished || r.stopped || r.owner->destroyAsked_) continue;
    bool due = false;
    if (phase == WaitKind::PhysicsStep) {
      due = r.wait == WaitKind::PhysicsStep && r.suspendStep < time_.physicsStepCount;
    } else {
      // Both waits need a later frame, so Seconds{0} still waits one. The epsilon lets a wait end
      // on time when summed frame times fall just short.
      due = (r.wait == WaitKind::Frame && r.suspendFrame < time_.frameCount) ||
            (r.wait == WaitKind::Seconds && r.suspendFrame < time_.frameCount &&
             time_.time + kTimeEpsilon >= r.wakeTime);
    }
    if (due) Resume(r);
  }
}

void RoutineRunner::Stop(RoutineHandle h) {
  for (auto& r : routines_) {
    if (r->id != h.id || r->finished) continue;
    // A coroutine may be destroyed only while suspended, so one that is executing is marked and
    // Resume destroys it.
    if (r->running) {
      r->stopped = true;  // destroyed when it next suspends
    } else {
      r->h.destroy();
      r->h = {};
      r->finished = true;
    }
  }
}

void RoutineRunner::StopAll(const Component& owner) {
  for (auto& r : routines_)
    if (r->owner == &owner && !r->finished) Stop({r->id});
}

// False as well for an empty handle, since ids start at 1, and for a routine already dropped from
// the list.
bool RoutineRunner::IsRunning(RoutineHandle h) const {
  for (auto& r : routines_)
    if (r->id == h.id) return !r->finished && !r->stopped;
  return false;
}

void RoutineRunner::DropFinished() {
  std::erase_if(routines_, [](const std::unique_ptr<Entry>& r) { return r->finished; });
}

void RoutineRunner::Clear() {
  for (auto& r : routines_)
    if (r->h) r->h.destroy();
  routines_.clear();
}

}  // namespace engine
