// Soak: 100,000 frames of the game as a long session plays it, with a throw every second and a
// level reload every five (each level twice, then the next, through every level of the build
// and round again). The process's peak memory after 10,000 frames and after 100,000 frames must
// agree within 1 %: anything kept per throw, per load or per frame would show as growth.
// The reloads go round in a fixed order, so the first 10,000 frames already meet every pair of
// levels that is ever replaced one by the other (a load holds both for a moment), and a later
// peak can only come from something that accumulates.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "app/game_session.h"
#include "engine/input/touch.h"
#include "engine/runtime/log.h"

namespace {

double PeakMiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

void BM_Soak100kFrames(benchmark::State& state) {
  engine::Log::SetStderr(false);
  for (auto _ : state) {
    app::SessionOptions o;
    o.assetsRoot = GP_SOURCE_DIR "/assets";
    o.sdk = "hostless";  // starts past the login gate, at the bootstrap scene
    o.startScene = 1;
    app::GameSession session(o);
    std::string err;
    if (!session.Start(err)) return state.SkipWithError(err.c_str());
    engine::Engine& e = session.engine();
    constexpr int kFirstLevelScene = 2;
    const long levels = e.sceneCountInBuild() - kFirstLevelScene;
    if (levels < 1) return state.SkipWithError("the build has no levels");
    const float dt = 1.f / 60.f;
    double at10k = 0;
    long throws = 0, reloads = 0;
    const long total = state.range(0);
    for (long frame = 1; frame <= total; ++frame) {
      long inSecond = frame % 60;
      // One aim and throw per second: down, ten frames of drag, up.
      if (inSecond == 1) engine::Touch::Down(0, {200, 400});
      if (inSecond > 1 && inSecond <= 11) engine::Touch::Move(0, {200.f + 10.f * (inSecond - 1), 400});
      if (inSecond == 12) {
        engine::Touch::Up(0, {300, 400});
        ++throws;
      }
      if (frame % 300 == 150) {
        e.LoadScene(kFirstLevelScene + static_cast<int>((reloads / 2) % levels));
        ++reloads;
      }
      e.Frame(dt);
      if (frame == 10000) at10k = PeakMiB();
    }
    double at100k = PeakMiB();
    state.counters["peak_MiB_at_10k"] = at10k;
    state.counters["peak_MiB_at_100k"] = at100k;
    state.counters["growth_percent"] = (at100k - at10k) / at10k * 100.0;
    state.counters["throws"] = static_cast<double>(throws);
    state.counters["reloads"] = static_cast<double>(reloads);
    if (at100k > at10k * 1.01) state.SkipWithError("peak memory grew by more than 1 % from 10,000 to 100,000 frames");
  }
}
BENCHMARK(BM_Soak100kFrames)->Unit(benchmark::kSecond)->Iterations(1)->Arg(100000);

}  // namespace
