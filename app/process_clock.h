#pragma once
#include <string>

// How long this process has been running, to the microsecond, for start-up timings.
//
// The kernel keeps a process's start time only in 10-ms ticks, so the start is estimated:
// MarkMain(), called first thing in main, notes the wall clock and the CPU time the process
// has used so far (exec, the dynamic linker, static set-up). A process that starts from
// cached files does not wait before main, so that CPU time is the time it took to get there.
// The kernel counts it from the fork: what a launcher did in the same process before its exec
// (taskset, a shell's child) is included.
// Before MarkMain() the clock reads from its first use instead.
namespace app {

class ProcessClock {
 public:
  static void MarkMain();
  // Milliseconds since the process started.
  static double SinceStartMs();
  // Milliseconds the process took to reach main.
  static double BeforeMainMs();
  // "first frame at F ms after process start (M ms before main), done at D ms", D now;
  // a first frame below zero never ran.
  static std::string TimingLine(double firstFrameMs);
};

}  // namespace app
