// Decoding and dispatching one rewarded-video result (code 7) against a bare JSON parse of
// the same text, side by side in one run.
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "sdk/pona_sdk_callback.h"
#include "sdk/pona_sdk_interface.h"

namespace {

// Both benchmarks take this same text, so the gap between their times is the cost of decoding and
// dispatch beyond a bare parse.
const std::string kMessage = R"({"type":7,"msg":"1"})";

void BM_BareJsonParse(benchmark::State& state) {
  for (auto _ : state) {
    auto j = nlohmann::json::parse(kMessage);
    // Without this the unused parse result could let the optimizer drop work that is meant to be
    // timed.
    benchmark::DoNotOptimize(j);
  }
}
BENCHMARK(BM_BareJsonParse);

void BM_DecodeAndDispatchCode7(benchmark::State& state) {
  engine::EngineConfig config;
  config.loadProjectSettings = false;
  engine::Engine e(config);
  engine::Log::SetStderr(false);
  PonaSDKInterface::Choose(SdkChoice::Hostless);
  long fired = 0;
  // Adds the length of the code, not 1 per call: the message's "1" is one character long, so the
  // total matches the iteration count checked after the loop.
  PonaSDKInterface::Instance().OnRewardVideo = [&](const std::string& code) { fired += code.size(); };
  PonaSDKCallback& receiver = PonaSDKCallback::InitCallback();
  for (auto _ : state) receiver.recieveMessageFromAndroid(kMessage);
  if (fired != static_cast<long>(state.iterations())) state.SkipWithError("the handler did not fire every time");
  PonaSDKInterface::Choose(SdkChoice::ByPlatform);
}
BENCHMARK(BM_DecodeAndDispatchCode7);

}  // namespace
