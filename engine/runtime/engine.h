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
#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/runtime/application.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/per_engine.h"
#include "engine/runtime/preferences.h"
#include "engine/runtime/random.h"
#include "engine/runtime/time.h"
#include "engine/runtime/trace.h"

namespace engine {

class Template;
class SceneLoader;

// A subsystem that joins the frame loop (physics, input, media...). Created on first use
// through Engine::Service<T>(); phases run in the order services were created.
class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual void PhysicsStep(float /*dt*/) {}
  virtual void InputPhase() {}
  virtual void AnimationPhase() {}
  virtual void EndOfFrame() {}
  virtual void OnObjectDestroyed(GameObject&) {}
};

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

struct SceneInfo {
  int buildIndex = -1;
  std::string name;
  std::string path;
};

// Handle of a background scene load; done once the scene is in place.
struct SceneLoadOperation {
  bool isDone = false;
  bool failed = false;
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
  GameObject* CreateObject(const std::string& name = "GameObject", GameObject* parent = nullptr);
  // Destroyed at the end of this frame, or after `delay` seconds of game time.
  void Destroy(GameObject* obj, float delay = 0);
  // Removes one component from its object at the end of this frame.
  void Destroy(Component* c);
  void KeepAcrossSceneLoads(GameObject* obj);
  GameObject* Find(const std::string& name) const;  // active objects only
  GameObject* FindIncludingInactive(const std::string& name) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindAllWithTag(const std::string& tag) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (auto& o : objects_)
      if (!o->destroying_ && o->inWorld_ && (includeInactive || o->activeInHierarchy()))
        for (auto* c : o->GetComponents<T>()) out.push_back(c);
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    auto v = FindObjectsOfType<T>(includeInactive);
    return v.empty() ? nullptr : v.front();
  }
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  // ---- templates
  GameObject* Instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  // A copy of a live object (and its children), settings copied through the registry is not
  // possible in general, so only templates are instantiable.

  // ---- scenes
  // build.json: {"scenes": [...], "namedScenes": [...]}. "scenes" is the build order (index 0
  // startup, 1 bootstrap, then the levels); "namedScenes" are loadable by name only (test
  // and tool scenes) and have build index -1, each with a name (file stem) of its own.
  bool LoadBuildList(std::string& err);
  int sceneCountInBuild() const { return static_cast<int>(buildList_.size()); }
  const std::vector<SceneInfo>& buildList() const { return buildList_; }
  void SetBuildList(std::vector<SceneInfo> list) { buildList_ = std::move(list); }
  const std::vector<SceneInfo>& namedScenes() const { return namedScenes_; }
  // A scene of either list by name or path, or null.
  const SceneInfo* FindScene(const std::string& name) const;
  // Replace the loaded scene at the end of this frame. False when the index or name is unknown;
  // a name is looked up in the build list, then among the named scenes.
  bool LoadScene(int buildIndex);
  bool LoadScene(const std::string& name);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int buildIndex);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  // Loads now (outside the frame loop: start-up and tests). False with `err` on bad data.
  bool LoadSceneNow(int buildIndex, std::string& err);
  bool LoadSceneNow(const std::string& name, std::string& err);
  bool LoadSceneFileNow(const std::string& path, std::string& err);
  const SceneInfo& activeScene() const { return activeScene_; }

  // ---- routines and scheduled calls (used through Component)
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineHandle h);
  void StopRoutines(Component& owner);
  bool IsRoutineRunning(RoutineHandle h) const;
  void Schedule(Component& owner, std::function<void()> call, float delay, float every);
  void CancelScheduled(Component& owner);

  // ---- host messages (any thread)
  // Delivers `payload` to operation `operation` of the active object named `object` at the
  // start of the next frame.
  void PostMessage(std::string object, std::string operation, std::string payload);
  // Decides, before delivery, whether a message may call `operation` on `target`; it names
  // the component type that answers (empty: any). Without a gate every operation is open.
  using MessageGate =
      std::function<bool(GameObject& target, const std::string& operation, std::string& component, std::string& err)>;
  void SetMessageGate(MessageGate gate) { messageGate_ = std::move(gate); }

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
  void Adopt(std::unique_ptr<GameObject> obj);
  void OnActivationChanged(GameObject& obj);
  void OnComponentAttached(Component& c);
  void OnComponentEnabledChanged(Component& c);
  void ActivateInWorld(GameObject& root, int scene);
  // Places several roots at once: every object is in the world (findable) before the first
  // creation hook runs, as when a scene loads.
  void ActivateInWorld(const std::vector<GameObject*>& roots, int scene);

 private:
  struct RoutineEntry;
  struct ScheduledCall;

  void DeliverMessages();
  void PhysicsStep();
  void RunPendingStarts();
  void RunEveryFrame();
  void ResumeRoutines(WaitKind kind);
  void RunScheduled();
  void EndOfFrame();
  void Resume(RoutineEntry& r);
  void DestroyNow(GameObject* obj);
  void DestroyComponentNow(Component* c);
  void RefreshActivation(GameObject& obj);
  void CreateComponent(Component& c);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void DoSceneLoad();
  bool PlaceScene(const SceneInfo& info, std::string& err);
  void SwapScene(const SceneInfo& info, std::vector<std::unique_ptr<GameObject>>& objects,
                 const std::vector<GameObject*>& roots);
  void Compact();
  void CompactIfIdle();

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
  std::mutex messageMutex_;
  std::deque<std::tuple<std::string, std::string, std::string>> messages_;
  MessageGate messageGate_;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> live_;  // created components, creation order; nullptr = removed
  std::vector<Component*> pendingStart_;
  // Weak: a destroy asked for from a hook during an unload may outlive its target.
  std::vector<Ref<GameObject>> pendingDestroy_;
  std::vector<std::pair<Ref<GameObject>, double>> delayedDestroys_;
  std::vector<Ref<Component>> pendingComponentDestroy_;
  long nextSequence_ = 1;
  bool liveDirty_ = false;

  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  uint64_t nextRoutineId_ = 1;
  std::vector<ScheduledCall> scheduled_;
  uint64_t nextCallId_ = 1;

  template <class T>
  static size_t ServiceSlot() {
    static const size_t slot = nextServiceSlot_.fetch_add(1);
    return slot;
  }
  static inline std::atomic<size_t> nextServiceSlot_{0};

  std::vector<std::unique_ptr<EngineService>> services_;  // creation order
  std::vector<EngineService*> serviceSlots_;               // by slot; nullptr: not made

  std::vector<SceneInfo> buildList_;
  std::vector<SceneInfo> namedScenes_;
  SceneInfo activeScene_;
  int nextSceneHandle_ = 1;
  int activeSceneHandle_ = 0;
  std::optional<SceneInfo> pendingLoad_;
  std::vector<std::shared_ptr<SceneLoadOperation>> pendingOps_;

  int busy_ = 0;  // inside a frame or a scene placement: destroyed objects are freed later
  bool quitNotified_ = false;
  std::filesystem::path previousAssetsRoot_;
  Engine* previous_ = nullptr;
};

// Free-function shortcuts for game code.
inline void Destroy(GameObject* obj, float delay = 0) { Engine::Current().Destroy(obj, delay); }
inline void Destroy(Component* c) { Engine::Current().Destroy(c); }
inline void KeepAcrossSceneLoads(GameObject* obj) { Engine::Current().KeepAcrossSceneLoads(obj); }

}  // namespace engine
