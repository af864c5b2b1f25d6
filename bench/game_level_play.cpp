// Headless play from the game's start to the win panel with a level's recorded drags: how many
// game seconds pass per wall-clock second, and the process's peak memory. Level 1 (goal at least
// 1,000×) and the mixed level 9 (a sentry, a key, a bomb among two guards and a chaser, eleven-bone
// rigs throughout; goal at least 300×).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "app/level_demo.h"
#include "engine/runtime/log.h"

namespace {

void PlayToWinPanel(benchmark::State& state, int level) {
  engine::Log::SetStderr(false);
  app::LevelDemo demo(GP_SOURCE_DIR "/assets");
  std::string err;
  if (!demo.Load(level, err)) return state.SkipWithError(err.c_str());
  double gameSeconds = 0;
  for (auto _ : state) {
    app::LevelDemoResult r = demo.Play();
    if (!r.won) return state.SkipWithError(r.error.c_str());
    gameSeconds += r.panelTime;
  }
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["peak_rss_MiB"] = static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_PlayLevel1ToWinPanel(benchmark::State& state) { PlayToWinPanel(state, 1); }
void BM_PlayMixedLevelToWinPanel(benchmark::State& state) { PlayToWinPanel(state, 9); }
BENCHMARK(BM_PlayLevel1ToWinPanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayMixedLevelToWinPanel)->Unit(benchmark::kMillisecond);

}  // namespace
