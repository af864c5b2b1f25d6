// Loading a 300-object scene from its JSON file: read, parse, build with settings and
// references, place (creation and enable hooks), and unload the scene it replaces.
// Goal: at most 10 ms.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/type_registry.h"

namespace {

struct BenchTarget : engine::Component {
  int hitPoints = 3;
  float speed = 1;
  std::string label;
  engine::Vec3 offset;
  engine::Color tint;
  engine::Ref<engine::GameObject> follow;
  void OnCreate() override { hitPoints += 0; }
};

struct BenchLink : engine::Component {
  engine::Ref<BenchTarget> target;
  std::vector<float> weights;
  bool armed = false;
  // Flips rather than sets: the scene gives armed as true, so one enable after the settings are
  // applied leaves it false.
  void OnEnable() override { armed = !armed; }
};

}  // namespace

// The field strings are the keys under "settings" in SceneText, and the component's name is its
// "type" there; a rename on one side needs the same on the other.
ENGINE_COMPONENT(BenchTarget) {
  t.Field("hitPoints", &BenchTarget::hitPoints)
      .Field("speed", &BenchTarget::speed)
      .Field("label", &BenchTarget::label)
      .Field("offset", &BenchTarget::offset)
      .Field("tint", &BenchTarget::tint)
      .Field("follow", &BenchTarget::follow);
}
ENGINE_COMPONENT(BenchLink) {
  t.Field("target", &BenchLink::target).Field("weights", &BenchLink::weights).Field("armed", &BenchLink::armed);
}

namespace {

// 100 roots, each with two children: 300 objects, 2 components each, references between them.
std::string SceneText(int groups) {
  nlohmann::json objects = nlohmann::json::array();
  for (int g = 0; g < groups; ++g) {
    // Each object follows the root of the next group, wrapping round at the end: of 100 groups,
    // group 99 points to o0_0. Group 0 points to o1_0, which stands later in the file, so a
    // reference can name an object not yet read.
    auto obj = [&](int k) {
      std::string id = "o" + std::to_string(g) + "_" + std::to_string(k);
      return nlohmann::json{
          {"id", id},
          {"name", "Object " + id},
          {"position", {g * 1.5, k * 0.5, -g}},
          {"rotation", {0, g * 3.6, 0}},
          {"components",
           {{{"type", "BenchTarget"},
             {"settings",
              {{"hitPoints", g % 5}, {"speed", 2.5}, {"label", "目标 " + id}, {"offset", {0, 1, 0}},
               {"tint", "#ff8800"}, {"follow", "@o" + std::to_string((g + 1) % groups) + "_0"}}}},
            {{"type", "BenchLink"},
             {"settings", {{"target", "@" + id}, {"weights", {0.25, 0.5, 0.25}}, {"armed", true}}}}}}};
    };
    nlohmann::json root = obj(0);
    // Two JSON objects in braces make an array, so the children keep their order.
    root["children"] = {obj(1), obj(2)};
    objects.push_back(root);
  }
  return nlohmann::json{{"objects", objects}}.dump(1);
}

void BM_LoadScene300Objects(benchmark::State& state) {
  // The process id keeps benchmark runs going on at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("gp-bench-scene-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "scenes");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the engine reads it.
  std::ofstream(dir / "scenes" / "big.json") << SceneText(100);
  engine::EngineConfig c;
  c.assetsRoot = dir;
  engine::Log::SetStderr(false);
  {
    // The inner scope ends the engine's life before its assets folder is deleted below.
    engine::Engine e(c);
    std::string err;
    // The first pass loads into an engine with no earlier scene; later passes also pay for
    // unloading the one before.
    for (auto _ : state)
      if (!e.LoadSceneFileNow("scenes/big.json", err)) state.SkipWithError(err.c_str());
    state.counters["objects"] = static_cast<double>(e.objects().size());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadScene300Objects)->Unit(benchmark::kMillisecond);

}  // namespace
