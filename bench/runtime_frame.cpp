// One frame of the engine loop over 1,000 objects with 2 components each, and the cost of a
// trace event when nobody listens. Goal: at most 100 ns per component callback.
#include <benchmark/benchmark.h>

#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"

namespace {

struct Mover : engine::Component {
  float x = 0;
  void EveryFrame() override { x += 1; }
  void EveryPhysicsStep() override { x -= 0.5f; }
};

struct Spinner : engine::Component {
  int turns = 0;
  void EveryFrame() override { ++turns; }
  void EveryPhysicsStep() override { turns += 2; }
};

void BuildWorld(engine::Engine& e, int objects) {
  for (int i = 0; i < objects; ++i) {
    engine::GameObject* o = e.CreateObject("Object" + std::to_string(i));
    o->AddComponent<Mover>();
    o->AddComponent<Spinner>();
  }
  e.Frame(0.02f);  // every component has had its first frame
}

// A frame time equal to the physics step: each frame runs one step, so every component hears
// EveryFrame and EveryPhysicsStep once: 4 callbacks per object.
void BM_Frame_1000Objects_2Components(benchmark::State& state) {
  engine::Engine e;
  const int objects = static_cast<int>(state.range(0));
  BuildWorld(e, objects);
  for (auto _ : state) e.Frame(0.02f);
  const double callbacks = 4.0 * objects;
  state.counters["callbacks_per_frame"] = callbacks;
  state.counters["ns_per_callback"] = benchmark::Counter(
      callbacks * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame_1000Objects_2Components)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Frames shorter than the physics step: EveryFrame only on most frames.
void BM_FrameWithoutPhysicsStep(benchmark::State& state) {
  engine::EngineConfig c;
  c.fixedDeltaTime = 1e6f;
  engine::Engine e(c);
  BuildWorld(e, 1000);
  for (auto _ : state) e.Frame(1.f / 60);
  state.counters["ns_per_callback"] = benchmark::Counter(
      2000.0 * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithoutPhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_TraceEmit(benchmark::State& state) {
  engine::Engine e;
  long seen = 0;
  if (state.range(0)) e.trace().AddListener([&](const nlohmann::json&) { ++seen; });
  int n = 0;
  for (auto _ : state) {
    e.trace().Emit("sound", [&](nlohmann::json& j) {
      j["clip"] = "punch";
      j["object"] = ++n;
    });
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(seen);
  state.SetLabel(state.range(0) ? "one listener" : "nobody listening");
}
BENCHMARK(BM_TraceEmit)->Arg(0)->Arg(1);

}  // namespace
