// Headless play of the mixed level (level 9: a sentry, a key, a bomb among two guards and a
// chaser, eleven-bone rigs throughout) from the game's start to the win panel with its recorded
// drags: game seconds per wall-clock second (the goal is at least 300) and peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "app/level_demo.h"
#include "engine/runtime/log.h"

namespace {

constexpr int kMixedLevel = 9;

void BM_PlayMixedLevelToWinPanel(benchmark::State& state) {
  engine::Log::SetStderr(false);
  app::LevelDemo demo(GP_SOURCE_DIR "/assets");
  std::string err;
  if (!demo.Load(kMixedLevel, err)) return state.SkipWithError(err.c_str());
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
BENCHMARK(BM_PlayMixedLevelToWinPanel)->Unit(benchmark::kMillisecond);

}  // namespace
