/*
 * Estimates time since process start by adding the wall time since a stored mark to the CPU time
 * stored with that mark. Both numbers sit in one function-local static, which MarkMain overwrites,
 * so it has to run before the first reading.
 */
#include "app/process_clock.h"

#include <time.h>

#include <cstdio>

namespace app {

namespace {

double NowMs(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

struct Marks {
  // Negative means not marked yet: SinceStartMs then marks the moment itself, and beforeMain stays
  // 0.
  double mainWall = -1;
  double beforeMain = 0;
};

Marks& TheMarks() {
  static Marks m;
  return m;
}

}  // namespace

void ProcessClock::MarkMain() {
  Marks& m = TheMarks();
  m.mainWall = NowMs(CLOCK_MONOTONIC);
  m.beforeMain = NowMs(CLOCK_PROCESS_CPUTIME_ID);
}

double ProcessClock::SinceStartMs() {
  Marks& m = TheMarks();
  if (m.mainWall < 0) m.mainWall = NowMs(CLOCK_MONOTONIC);
  return NowMs(CLOCK_MONOTONIC) - m.mainWall + m.beforeMain;
}

double ProcessClock::BeforeMainMs() { return TheMarks().beforeMain; }

std::string ProcessClock::TimingLine(double firstFrameMs) {
  char first[64] = "no frame ran";
  if (firstFrameMs >= 0) std::snprintf(first, sizeof first, "first frame at %.3f ms after process start", firstFrameMs);
  char line[160];
  std::snprintf(line, sizeof line, "%s (%.3f ms before main), done at %.3f ms", first, BeforeMainMs(), SinceStartMs());
  return line;
}

}  // namespace app
