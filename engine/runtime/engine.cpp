#include "engine/runtime/engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/runtime/assets.h"
#include "engine/runtime/guarded.h"
#include "engine/runtime/log.h"
#include "engine/runtime/project_settings.h"

namespace engine {

namespace {
thread_local Engine* g_current = nullptr;
// Used while no engine runs (static set-up, tools): the same state for all of them.
PerEngineStore& FallbackStore() {
  static PerEngineStore store;
  return store;
}
}  // namespace

PerEngineStore& ProcessStore() { return FallbackStore(); }

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      prefs_(config_.dataDir.empty() ? std::filesystem::path() : config_.dataDir / "preferences.json"),
      random_(config_.seed) {
  previous_ = g_current;
  g_current = this;
  time_.fixedDeltaTime = config_.fixedDeltaTime;
  app_.platform = config_.platform;
  app_.screenWidth = config_.screenWidth;
  app_.screenHeight = config_.screenHeight;
  app_.headless = config_.headless;
  previousAssetsRoot_ = Assets::Root();
  Assets::SetRoot(config_.assetsRoot);
  if (config_.loadProjectSettings) {
    std::error_code ec;
    auto project = config_.assetsRoot / "project.json";
    std::string err;
    if (std::filesystem::exists(project, ec) && !ProjectSettings::Get().Load(project, err)) Log::Error(err);
  }
  prefs_.onWrite = [this](const std::string& key, const std::string* s, const int* i) {
    trace_.Emit("pref", [&](nlohmann::json& j) {
      j["key"] = key;
      if (s) j["value"] = *s;
      if (i) j["value"] = *i;
    });
  };
}

Engine::~Engine() {
  // An ending engine traces nothing more: listeners usually belong to whoever owns the
  // engine and may already be gone (members destroyed before it). Log lines still reach stderr.
  trace_.RemoveAllListeners();
  NotifyQuit();
  world_.DestroyEverything();
  // Changes made outside a frame (start-up, the last hooks) are not lost.
  if (prefs_.dirty()) prefs_.Save();
  routines_.Clear();
  world_.FreeAll();
  perEngine_.Clear();
  Assets::SetRoot(previousAssetsRoot_);
  g_current = previous_;
}

PerEngineStore& CurrentPerEngineStore() { return g_current ? g_current->perEngine() : FallbackStore(); }

Engine& Engine::Current() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}
Engine* Engine::CurrentOrNull() { return g_current; }

void Engine::Guard(const char* what, const Component* c, const std::function<void()>& f) { Guarded(what, c, f); }

// The order below is the contract written at the top of engine.h.
void Engine::Frame(float dt) {
  ObjectWorld::BusyScope busy(world_);
  time_.frameCount++;
  time_.unscaledDeltaTime = dt;
  float scaled = std::min(dt * time_.timeScale, time_.maximumDeltaTime);
  time_.deltaTime = scaled;
  time_.unscaledTime += dt;
  time_.time += scaled;
  trace_.SetClock(time_.frameCount, time_.time);

  messages_.Deliver(world_, trace_);
  // A step of zero or less would never catch up: no physics then.
  while (time_.fixedDeltaTime > 0 && time_.fixedTime + time_.fixedDeltaTime <= time_.time + kTimeEpsilon) {
    time_.fixedTime += time_.fixedDeltaTime;
    PhysicsStep();
  }
  // By index throughout: a phase may create a service (first use), which grows the list.
  for (size_t i = 0; i < services_.size(); ++i) Guarded("input phase", nullptr, [&] { services_[i]->InputPhase(); });
  world_.RunPendingStarts();
  world_.RunEveryFrame();
  routines_.ResumeDue(WaitKind::Frame);
  calls_.RunDue();
  for (size_t i = 0; i < services_.size(); ++i)
    Guarded("animation phase", nullptr, [&] { services_[i]->AnimationPhase(); });
  EndOfFrame();
  if (app_.quitRequested) NotifyQuit();
}

void Engine::RunFrames(int n, float dt) {
  for (int i = 0; i < n && !app_.quitRequested; ++i) Frame(dt);
}

void Engine::RunSeconds(double seconds, float dt) {
  double end = time_.unscaledTime + seconds - kTimeEpsilon;
  while (time_.unscaledTime < end && !app_.quitRequested) Frame(dt);
}

void Engine::NotifyQuit() {
  if (quitNotified_) return;
  quitNotified_ = true;
  world_.NotifyQuit();
}

void Engine::PhysicsStep() {
  time_.physicsStepCount++;
  time_.inPhysicsStep = true;
  float frameDelta = time_.deltaTime;
  time_.deltaTime = time_.fixedDeltaTime;
  world_.RunPendingStarts();
  world_.RunPhysicsStep();
  for (size_t i = 0; i < services_.size(); ++i)
    Guarded("physics", nullptr, [&] { services_[i]->PhysicsStep(time_.fixedDeltaTime); });
  routines_.ResumeDue(WaitKind::PhysicsStep);
  time_.deltaTime = frameDelta;
  time_.inPhysicsStep = false;
}

void Engine::EndOfFrame() {
  world_.DestroyDue();
  scenes_.LoadPending();
  routines_.DropFinished();
  world_.Compact();
  if (prefs_.needsCommit()) prefs_.Save();
  for (size_t i = 0; i < services_.size(); ++i) Guarded("end of frame", nullptr, [&] { services_[i]->EndOfFrame(); });
}

}  // namespace engine
