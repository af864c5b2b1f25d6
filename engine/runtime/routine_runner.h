#pragma once
// Runs the routines (routine.h) that components start.
// Guarantees: a routine runs at once, up to its first wait, when it is started; it is resumed
// only in a later frame or physics step than the one it suspended in, for the wait it asked
// for; a routine whose owner is destroyed, or whose destroy is asked for, is never resumed;
// stopping a routine destroys its frame where it stands (one that stops itself is destroyed
// when it next suspends); an exception thrown inside a routine is logged and ends it.
// Assumes: an owner's routines are stopped before the owner is freed (the object world does it
// on destroy and when the object goes inactive), and the time state outlives the runner.
// How: one list of entries in start order, each with its coroutine handle and what it waits
// for; every resume phase sweeps the entries that existed when it began, so a routine started
// during a sweep first runs (at its start) and then waits for the next phase. Finished entries
// stay, marked, until DropFinished(), so a sweep never sees the list shrink.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/runtime/routine.h"
#include "engine/runtime/time.h"

namespace engine {

class Component;

class RoutineRunner {
 public:
  explicit RoutineRunner(const TimeState& time);
  ~RoutineRunner();
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;

  // Refused (an empty handle and an error line) when the owner is destroyed or inactive.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(RoutineHandle h);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle h) const;

  // Resumes the routines due for this phase: PhysicsStep after a step, Frame for those waiting
  // a frame or seconds.
  void ResumeDue(WaitKind phase);
  // Forgets finished routines; only between sweeps.
  void DropFinished();
  // Destroys every routine frame still held (engine teardown).
  void Clear();

 private:
  struct Entry;
  void Resume(Entry& r);

  const TimeState& time_;
  std::vector<std::unique_ptr<Entry>> routines_;
  uint64_t nextId_ = 1;
};

}  // namespace engine
