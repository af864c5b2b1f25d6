#pragma once
// The engine: owns every scene object and runs the frame loop.
//
// Frame order (one call of Frame(dt)):
//   1. host messages queued by any thread are delivered, in the order sent
//   2. physics steps as the accumulator allows; each step: EveryPhysicsStep callbacks,
//      services' simulation and trigger contacts, routines waiting for the physics step
//   3. services' input phase (touch and key events)
//   4. BeforeFirstFrame for newly enabled components, then EveryFrame callbacks
//   5. routines waiting a frame or seconds
//   6. scheduled calls (delayed / repeating), in due-time order
//   7. services' animation phase (animator, IK pass)
//   8. end of frame: deferred destroys, scene load, preference commit, services' end of frame;
//      then, if the application asked to quit, OnApplicationQuit (once)
// Callbacks run in creation order. Each callback is guarded: an exception is logged as an
// error and ends that callback only.
// A component whose destroy (or its object's) has been asked for gets no further callback,
// routine step or scheduled call from that moment, even within the same frame; its
// OnDisable and OnDestroyed still run when the destroy happens at the end of the frame.
// Routines belong to active objects: starting one on an inactive object is refused, and an
// object going inactive (itself or through a parent) stops its components' routines where
// they stand; activating it again does not restart them. Scheduled calls are not routines:
// they keep their times while the object is inactive.
// The engine itself keeps the frame loop, time, services and per-engine state, and hands each
// other job to a part of its own: ObjectWorld (objects and lifecycle), RoutineRunner
// (routines), CallScheduler (scheduled calls), SceneSwitcher (scenes) and MessageInbox (host
// messages). The calls below are the interface game code uses; they forward to those parts.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/application.h"
#include "engine/runtime/call_scheduler.h"
#include "engine/runtime/engine_service.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/message_inbox.h"
#include "engine/runtime/object_world.h"
#include "engine/runtime/per_engine.h"
#include "engine/runtime/preferences.h"
#include "engine/runtime/random.h"
#include "engine/runtime/routine_runner.h"
#include "engine/runtime/scene_switcher.h"
#include "engine/runtime/time.h"
#include "engine/runtime/trace.h"

namespace engine {

class Template;

struct EngineConfig {
  std::filesystem::path assetsRoot = "assets";
  std::filesystem::path dataDir;  // empty: preferences in memory only
  uint64_t seed = 1;
  Platform platform = Platform::Desktop;
  int screenWidth = 540;
  int screenHeight = 960;
  float fixedDeltaTime = 0.02f;
  bool headless = true;
  bool loadProjectSettings = true;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  // Tells quit (if not told yet), then tears every object down; trace listeners hear none of it.
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();

  // ---- frame loop
  void Frame(float dt);
  void RunFrames(int n, float dt = 1.f / 60.f);
  void RunSeconds(double seconds, float dt = 1.f / 60.f);
  // Tells every component the application is quitting, once per engine. Runs by itself at the
  // end of the frame that asked to quit (Application::Quit) and, if it has not run, when the
  // engine shuts down.
  void NotifyQuit();

  // ---- objects
  GameObject* CreateObject(const std::string& name = "GameObject", GameObject* parent = nullptr) {
    return world_.CreateObject(name, parent, scenes_.activeHandle());
  }
  // Destroyed at the end of this frame, or after `delay` seconds of game time.
  void Destroy(GameObject* obj, float delay = 0) { world_.Destroy(obj, delay); }
  // Removes one component from its object at the end of this frame.
  void Destroy(Component* c) { world_.Destroy(c); }
  void KeepAcrossSceneLoads(GameObject* obj) { world_.KeepAcrossSceneLoads(obj); }
  GameObject* Find(const std::string& name) const { return world_.Find(name); }  // active objects only
  GameObject* FindIncludingInactive(const std::string& name) const { return world_.FindIncludingInactive(name); }
  GameObject* FindWithTag(const std::string& tag) const { return world_.FindWithTag(tag); }
  std::vector<GameObject*> FindAllWithTag(const std::string& tag) const { return world_.FindAllWithTag(tag); }
  std::vector<std::pair<GameObject*, size_t>> FindAllWithTags(const std::vector<std::string>& tags) const {
    return world_.FindAllWithTags(tags);
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    return world_.FindObjectsOfType<T>(includeInactive);
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    auto v = FindObjectsOfType<T>(includeInactive);
    return v.empty() ? nullptr : v.front();
  }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return world_.objects(); }

  // ---- templates
  // Only templates are instantiable: copying a live object's settings through the registry
  // is not possible in general.
  GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent = nullptr) {
    return world_.Instantiate(t, position, rotation, parent, scenes_.activeHandle());
  }

  // ---- scenes
  // build.json: {"scenes": [...], "namedScenes": [...]}. "scenes" is the build order (index 0
  // startup, 1 bootstrap, then the levels); "namedScenes" are loadable by name only (test
  // and tool scenes) and have build index -1, each with a name (file stem) of its own.
  bool LoadBuildList(std::string& err) { return scenes_.LoadBuildList(err); }
  int sceneCountInBuild() const { return static_cast<int>(scenes_.buildList().size()); }
  const std::vector<SceneInfo>& buildList() const { return scenes_.buildList(); }
  void SetBuildList(std::vector<SceneInfo> list) { scenes_.SetBuildList(std::move(list)); }
  const std::vector<SceneInfo>& namedScenes() const { return scenes_.namedScenes(); }
  // A scene of either list by name or path, or null.
  const SceneInfo* FindScene(const std::string& name) const { return scenes_.FindScene(name); }
  // Replace the loaded scene at the end of this frame. False when the index or name is unknown;
  // a name is looked up in the build list, then among the named scenes.
  bool LoadScene(int buildIndex) { return scenes_.Request(buildIndex); }
  bool LoadScene(const std::string& name) { return scenes_.Request(name); }
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex) { return scenes_.RequestAsync(buildIndex); }
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name) { return scenes_.RequestAsync(name); }
  // Loads now (outside the frame loop: start-up and tests). False with `err` on bad data.
  bool LoadSceneNow(int buildIndex, std::string& err) { return scenes_.LoadNow(buildIndex, err); }
  bool LoadSceneNow(const std::string& name, std::string& err) { return scenes_.LoadNow(name, err); }
  bool LoadSceneFileNow(const std::string& path, std::string& err) { return scenes_.LoadFileNow(path, err); }
  const SceneInfo& activeScene() const { return scenes_.activeScene(); }

  // ---- routines and scheduled calls (used through Component)
  RoutineHandle StartRoutine(Component& owner, Routine routine) { return routines_.Start(owner, std::move(routine)); }
  void StopRoutine(RoutineHandle h) { routines_.Stop(h); }
  void StopRoutines(Component& owner) { routines_.StopAll(owner); }
  bool IsRoutineRunning(RoutineHandle h) const { return routines_.IsRunning(h); }
  void Schedule(Component& owner, std::function<void()> call, float delay, float every) {
    calls_.Schedule(owner, std::move(call), delay, every);
  }
  void CancelScheduled(Component& owner) { calls_.Cancel(owner); }

  // ---- host messages (any thread)
  // Delivers `payload` to operation `operation` of the active object named `object` at the
  // start of the next frame.
  void PostMessage(std::string object, std::string operation, std::string payload) {
    messages_.Post(std::move(object), std::move(operation), std::move(payload));
  }
  using MessageGate = MessageInbox::Gate;
  void SetMessageGate(MessageGate gate) { messages_.SetGate(std::move(gate)); }

  // ---- services
  // Each service type has a fixed slot number, so a lookup is one index (queries ask for
  // their service hundreds of times a frame).
  template <class T>
  T& Service() {
    const size_t slot = ServiceSlot<T>();
    if (slot < serviceSlots_.size() && serviceSlots_[slot]) return static_cast<T&>(*serviceSlots_[slot]);
    services_.push_back(std::make_unique<T>());
    if (serviceSlots_.size() <= slot) serviceSlots_.resize(slot + 1, nullptr);
    serviceSlots_[slot] = services_.back().get();
    return static_cast<T&>(*services_.back());
  }
  template <class T>
  T* FindService() const {
    const size_t slot = ServiceSlot<T>();
    return slot < serviceSlots_.size() ? static_cast<T*>(serviceSlots_[slot]) : nullptr;
  }

  // ---- state
  // This engine's copy of state kept one per engine (see PerEngine<T>()).
  PerEngineStore& perEngine() { return perEngine_; }
  TimeState& time() { return time_; }
  ApplicationState& app() { return app_; }
  PreferenceStore& prefs() { return prefs_; }
  RandomSource& random() { return random_; }
  Trace& trace() { return trace_; }
  const EngineConfig& config() const { return config_; }

  // Runs `f` guarded: an exception is logged with `what` and swallowed.
  static void Guard(const char* what, const Component* c, const std::function<void()>& f);

  // ---- used by GameObject and the scene loader
  void Adopt(std::unique_ptr<GameObject> obj) { world_.Adopt(std::move(obj)); }
  void OnActivationChanged(GameObject& obj) { world_.OnActivationChanged(obj); }
  void OnComponentAttached(Component& c) { world_.OnComponentAttached(c); }
  void OnComponentEnabledChanged(Component& c) { world_.OnComponentEnabledChanged(c); }
  void ActivateInWorld(GameObject& root, int scene) { world_.ActivateInWorld({&root}, scene); }
  // Places several roots at once: every object is in the world (findable) before the first
  // creation hook runs, as when a scene loads.
  void ActivateInWorld(const std::vector<GameObject*>& roots, int scene) { world_.ActivateInWorld(roots, scene); }

 private:
  void PhysicsStep();
  void EndOfFrame();

  // First member: destroyed last, after every object that might use it.
  PerEngineStore perEngine_;
  EngineConfig config_;
  TimeState time_;
  ApplicationState app_;
  PreferenceStore prefs_;
  RandomSource random_;
  Trace trace_;
  // Declared before the services: members go in reverse order, so the host service detaches
  // from the inbound queue while this queue still exists (another thread may be posting).
  MessageInbox messages_;
  RoutineRunner routines_{time_};
  CallScheduler calls_{time_};

  template <class T>
  static size_t ServiceSlot() {
    static const size_t slot = nextServiceSlot_.fetch_add(1);
    return slot;
  }
  static inline std::atomic<size_t> nextServiceSlot_{0};

  std::vector<std::unique_ptr<EngineService>> services_;  // creation order
  std::vector<EngineService*> serviceSlots_;               // by slot; nullptr: not made

  ObjectWorld world_{time_, routines_, calls_, services_};
  SceneSwitcher scenes_{world_, trace_, config_.assetsRoot};

  bool quitNotified_ = false;
  std::filesystem::path previousAssetsRoot_;
  Engine* previous_ = nullptr;
};

// Free-function shortcuts for game code.
inline void Destroy(GameObject* obj, float delay = 0) { Engine::Current().Destroy(obj, delay); }
inline void Destroy(Component* c) { Engine::Current().Destroy(c); }
inline void KeepAcrossSceneLoads(GameObject* obj) { Engine::Current().KeepAcrossSceneLoads(obj); }

}  // namespace engine
