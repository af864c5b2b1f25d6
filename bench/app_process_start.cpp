// `grapple sim` of the level 1 scenario as a whole process, the way a person or a script runs
// it: process start to first frame (goal at most 2 ms) and the whole run (12.13 s of game time;
// goal at least 1,000× real time, so at most 12.1 ms). Each iteration starts one process; its
// wall time is the iteration's time, and the first frame comes from the program's own --timing
// line. Pin it to one core (taskset -c N) for steady figures.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

extern char** environ;

namespace {

constexpr double kGameSeconds = 12.1333;

// Runs the program once; false with `err` when it could not run or did not end well.
bool RunOnce(double& wallMs, double& firstFrameMs, std::string& err) {
  char out[] = "/tmp/gp_process_start_XXXXXX";
  int fd = mkstemp(out);
  if (fd < 0) return err = "no temporary file", false;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&fa, fd, 2);
  const char* argv[] = {GP_GRAPPLE, "sim", "--timing", GP_SOURCE_DIR "/assets/scenarios/level1_win.json", nullptr};
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, GP_GRAPPLE, &fa, nullptr, const_cast<char**>(argv), environ);
  int status = 0;
  if (rc == 0) waitpid(pid, &status, 0);
  wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&fa);
  char line[512] = {};
  ssize_t n = pread(fd, line, sizeof line - 1, 0);
  close(fd);
  unlink(out);
  if (rc != 0) return err = "cannot start " GP_GRAPPLE, false;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return err = "grapple sim failed: " + std::string(line), false;
  double before = 0, done = 0;
  if (n <= 0 || std::sscanf(line, "grapple sim: timing: first frame at %lf ms after process start (%lf ms before main), done at %lf ms",
                            &firstFrameMs, &before, &done) != 3)
    return err = "no timing line from grapple sim: " + std::string(line), false;
  return true;
}

void BM_SimLevel1WholeProcess(benchmark::State& state) {
  double firstFrames = 0;
  for (auto _ : state) {
    double wall = 0, first = 0;
    std::string err;
    if (!RunOnce(wall, first, err)) return state.SkipWithError(err.c_str());
    state.SetIterationTime(wall / 1000.0);
    firstFrames += first;
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["first_frame_ms"] = firstFrames / runs;
  state.counters["game_s_per_wall_s"] = benchmark::Counter(kGameSeconds * runs, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimLevel1WholeProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
