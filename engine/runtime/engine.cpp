#include "engine/runtime/engine.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "engine/runtime/assets.h"
#include "engine/runtime/json_reader.h"
#include "engine/runtime/log.h"
#include "engine/runtime/project_settings.h"
#include "engine/runtime/scene_event.h"
#include "engine/runtime/scene_loader.h"
#include "engine/runtime/template.h"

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

namespace {
constexpr double kTimeEpsilon = 1e-6;

// Counts a section that must not free destroyed objects, even if it ends by an exception.
struct BusyScope {
  int& n;
  explicit BusyScope(int& c) : n(c) { ++n; }
  ~BusyScope() { --n; }
};

// Runs one callback; an exception ends it alone and is logged.
template <class F>
void Guarded(const char* what, const Component* c, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " of " + (c ? c->name() : std::string("engine")) + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(what) + " of " + (c ? c->name() : std::string("engine")) + " failed");
  }
}
}  // namespace

struct Engine::RoutineEntry {
  uint64_t id = 0;
  Component* owner = nullptr;
  Routine::Handle h;
  WaitKind wait = WaitKind::None;
  double wakeTime = 0;
  long suspendFrame = 0;
  long suspendStep = 0;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

struct Engine::ScheduledCall {
  uint64_t id = 0;
  Component* owner = nullptr;
  std::function<void()> call;
  double due = 0;
  float every = -1;
  bool cancelled = false;
};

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
  // Index loop: a destroy hook may create objects, which are torn down too.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* o = objects_[i].get();
    if (!o->destroying_ && o->inWorld_ && !o->parentObject()) DestroyNow(o);
  }
  // Changes made outside a frame (start-up, the last hooks) are not lost.
  if (prefs_.dirty()) prefs_.Save();
  for (auto& r : routines_)
    if (r->h) r->h.destroy();
  routines_.clear();
  live_.clear();
  // Children first, so no object outlives the transform links it points through.
  while (!objects_.empty()) objects_.pop_back();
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

// ---------------------------------------------------------------- frame loop

void Engine::Frame(float dt) {
  BusyScope busy(busy_);
  time_.frameCount++;
  time_.unscaledDeltaTime = dt;
  float scaled = std::min(dt * time_.timeScale, time_.maximumDeltaTime);
  time_.deltaTime = scaled;
  time_.unscaledTime += dt;
  time_.time += scaled;
  trace_.SetClock(time_.frameCount, time_.time);

  DeliverMessages();
  // A step of zero or less would never catch up: no physics then.
  while (time_.fixedDeltaTime > 0 && time_.fixedTime + time_.fixedDeltaTime <= time_.time + kTimeEpsilon) {
    time_.fixedTime += time_.fixedDeltaTime;
    PhysicsStep();
  }
  // By index throughout: a phase may create a service (first use), which grows the list.
  for (size_t i = 0; i < services_.size(); ++i) Guarded("input phase", nullptr, [&] { services_[i]->InputPhase(); });
  RunPendingStarts();
  RunEveryFrame();
  ResumeRoutines(WaitKind::Frame);
  RunScheduled();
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
  for (size_t i = 0; i < live_.size(); ++i)
    if (Component* c = live_[i]; c && !c->destroyAsked_) Guarded("application quit", c, [c] { c->OnApplicationQuit(); });
}

void Engine::PhysicsStep() {
  time_.physicsStepCount++;
  time_.inPhysicsStep = true;
  float frameDelta = time_.deltaTime;
  time_.deltaTime = time_.fixedDeltaTime;
  RunPendingStarts();
  size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    if (c && c->enableCalled_ && c->started_ && !c->destroyAsked_)
      Guarded("physics step", c, [c] { c->EveryPhysicsStep(); });
  }
  for (size_t i = 0; i < services_.size(); ++i)
    Guarded("physics", nullptr, [&] { services_[i]->PhysicsStep(time_.fixedDeltaTime); });
  ResumeRoutines(WaitKind::PhysicsStep);
  time_.deltaTime = frameDelta;
  time_.inPhysicsStep = false;
}

void Engine::RunPendingStarts() {
  for (int round = 0; round < 16 && !pendingStart_.empty(); ++round) {
    std::vector<Component*> batch;
    batch.swap(pendingStart_);
    for (Component* c : batch) {
      if (!c || c->started_ || !c->enableCalled_ || c->destroyAsked_) continue;
      c->started_ = true;
      Guarded("before first frame", c, [c] { c->BeforeFirstFrame(); });
    }
  }
}

void Engine::RunEveryFrame() {
  size_t n = live_.size();  // components created during the loop start next frame
  for (size_t i = 0; i < n; ++i) {
    Component* c = live_[i];
    if (c && c->enableCalled_ && c->started_ && !c->destroyAsked_) Guarded("frame update", c, [c] { c->EveryFrame(); });
  }
}

void Engine::DeliverMessages() {
  std::deque<std::tuple<std::string, std::string, std::string>> batch;
  {
    std::lock_guard<std::mutex> lock(messageMutex_);
    batch.swap(messages_);
  }
  for (auto& message : batch) {
    // Named references, not a structured binding: lambdas below capture them (clang 14).
    const std::string& object = std::get<0>(message);
    const std::string& operation = std::get<1>(message);
    const std::string& payload = std::get<2>(message);
    trace_.Emit("host_in", [&](nlohmann::json& j) {
      j["object"] = object;
      j["operation"] = operation;
      j["payload"] = payload;
    });
    GameObject* o = Find(object);
    if (!o) {
      Log::Error("message for unknown object '" + object + "' (" + operation + ") dropped");
      continue;
    }
    std::string err, component;
    if (messageGate_ && !messageGate_(*o, operation, component, err)) {
      Log::Error("message " + object + "." + operation + " refused: " + err);
      continue;
    }
    bool ok = true;
    Guarded("message", nullptr,
            [&] { ok = CallOperation(*o, component, operation, nlohmann::json::array({payload}), err); });
    if (!ok) Log::Error("message " + object + "." + operation + " not delivered: " + err);
  }
}

void Engine::PostMessage(std::string object, std::string operation, std::string payload) {
  std::lock_guard<std::mutex> lock(messageMutex_);
  messages_.emplace_back(std::move(object), std::move(operation), std::move(payload));
}

// ---------------------------------------------------------------- objects and lifecycle

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(name);
  GameObject* o = obj.get();
  if (parent) o->transform().SetParent(&parent->transform(), false);
  Adopt(std::move(obj));
  ActivateInWorld(*o, parent ? parent->scene_ : activeSceneHandle_);
  return o;
}

void Engine::Adopt(std::unique_ptr<GameObject> obj) {
  obj->sequence_ = nextSequence_++;
  objects_.push_back(std::move(obj));
}

void Engine::ActivateInWorld(GameObject& root, int scene) { ActivateInWorld(std::vector<GameObject*>{&root}, scene); }

void Engine::ActivateInWorld(const std::vector<GameObject*>& roots, int scene) {
  std::vector<GameObject*> stack(roots.rbegin(), roots.rend());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->inWorld_ = true;
    if (o->scene_ != GameObject::kPersistentScene) o->scene_ = scene;
    o->lastActiveInHierarchy_ = false;
    for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
  }
  for (GameObject* root : roots) RefreshActivation(*root);
}

void Engine::OnActivationChanged(GameObject& obj) { RefreshActivation(obj); }

void Engine::RefreshActivation(GameObject& obj) {
  if (obj.destroying_) return;
  bool now = obj.activeInHierarchy();
  if (now != obj.lastActiveInHierarchy_) {
    obj.lastActiveInHierarchy_ = now;
    // Index loop: a hook may add components. A hook that flips the object's state again has
    // already brought every component to the new state: stop here.
    for (size_t i = 0; i < obj.components_.size() && obj.lastActiveInHierarchy_ == now; ++i) {
      Component& c = *obj.components_[i];
      if (c.destroying_) continue;
      if (now) {
        if (!c.created_) CreateComponent(c);
        if (c.enabled_ && obj.lastActiveInHierarchy_) EnableComponent(c);
      } else {
        DisableComponent(c);
        StopRoutines(c);
      }
    }
  }
  auto children = obj.transform().children();
  for (Transform* c : children) RefreshActivation(c->gameObject());
}

void Engine::OnComponentAttached(Component& c) {
  GameObject& o = *c.owner_;
  // A component added to a destroyed object is never created: it goes with its object.
  if (o.destroying_ || !o.lastActiveInHierarchy_) return;
  CreateComponent(c);
  if (c.enabled_ && o.lastActiveInHierarchy_) EnableComponent(c);
}

void Engine::OnComponentEnabledChanged(Component& c) {
  if (!c.created_ || c.destroying_ || !c.owner_->lastActiveInHierarchy_) return;
  if (c.enabled_) EnableComponent(c);
  else DisableComponent(c);
}

void Engine::CreateComponent(Component& c) {
  c.created_ = true;
  c.sequence_ = nextSequence_++;
  live_.push_back(&c);
  Guarded("creation", &c, [&c] { c.OnCreate(); });
}

void Engine::EnableComponent(Component& c) {
  if (c.enableCalled_) return;
  c.enableCalled_ = true;
  if (!c.started_) pendingStart_.push_back(&c);
  Guarded("enable", &c, [&c] { c.OnEnable(); });
}

void Engine::DisableComponent(Component& c) {
  if (!c.enableCalled_) return;
  c.enableCalled_ = false;
  Guarded("disable", &c, [&c] { c.OnDisable(); });
}

void Engine::Destroy(GameObject* obj, float delay) {
  if (!obj || obj->destroying_) return;
  if (delay > 0) {
    // A holder-less timer: kept by the engine, dropped if the object goes first.
    Ref<GameObject> ref(obj);
    delayedDestroys_.push_back({ref, time_.time + delay});
    return;
  }
  pendingDestroy_.emplace_back(obj);
  std::vector<GameObject*> stack{obj};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    for (auto& c : o->components_) c->destroyAsked_ = true;
    for (Transform* ch : o->transform().children()) stack.push_back(&ch->gameObject());
  }
}

void Engine::Destroy(Component* c) {
  if (!c || c->destroying_) return;
  c->destroyAsked_ = true;
  pendingComponentDestroy_.emplace_back(c);
}

void Engine::KeepAcrossSceneLoads(GameObject* obj) {
  if (!obj) return;
  std::vector<GameObject*> stack{obj};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->scene_ = GameObject::kPersistentScene;
    for (Transform* c : o->transform().children()) stack.push_back(&c->gameObject());
  }
}

void Engine::DestroyNow(GameObject* obj) {
  if (obj->destroying_) return;
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{obj};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    auto& ch = o->transform().children();
    for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(&(*it)->gameObject());
  }
  // Index loops: hooks may add components.
  for (GameObject* o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i) DisableComponent(*o->components_[i]);
  for (GameObject* o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->created_ && !c->destroying_) Guarded("destroy", c, [c] { c->OnDestroyed(); });
    }
  for (GameObject* o : subtree) {
    for (size_t i = 0; i < services_.size(); ++i) services_[i]->OnObjectDestroyed(*o);
    for (auto& c : o->components_) {
      c->destroying_ = true;
      StopRoutines(*c);
      CancelScheduled(*c);
      std::replace(live_.begin(), live_.end(), c.get(), static_cast<Component*>(nullptr));
      std::replace(pendingStart_.begin(), pendingStart_.end(), c.get(), static_cast<Component*>(nullptr));
    }
    o->destroying_ = true;
  }
  if (Transform* p = obj->transform().parent()) std::erase(p->children_, &obj->transform());
  obj->transform().parent_ = nullptr;
  liveDirty_ = true;
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->destroying_) return;
  DisableComponent(*c);
  if (c->created_) Guarded("destroy", c, [c] { c->OnDestroyed(); });
  c->destroying_ = true;
  StopRoutines(*c);
  CancelScheduled(*c);
  std::replace(live_.begin(), live_.end(), c, static_cast<Component*>(nullptr));
  std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
  auto& list = c->owner_->components_;
  std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  liveDirty_ = true;
}

GameObject* Engine::Find(const std::string& name) const {
  for (auto& o : objects_)
    if (!o->destroying_ && o->inWorld_ && o->name_ == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* Engine::FindIncludingInactive(const std::string& name) const {
  for (auto& o : objects_)
    if (!o->destroying_ && o->inWorld_ && o->name_ == name) return o.get();
  return nullptr;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (!o->destroying_ && o->inWorld_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Engine::FindAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (auto& o : objects_)
    if (!o->destroying_ && o->inWorld_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

GameObject* Engine::Instantiate(const Template& t, Vec3 position, Quat rotation, GameObject* parent) {
  SceneLoader::Result r;
  std::string err;
  if (!SceneLoader::BuildTemplate(t, r, err)) {
    Log::Error(err);
    return nullptr;
  }
  GameObject* root = r.roots.front();
  if (parent) root->transform().SetParent(&parent->transform(), false);
  root->transform().SetPosition(position);
  root->transform().SetRotation(rotation);
  for (auto& o : r.objects) Adopt(std::move(o));
  ActivateInWorld(*root, parent ? parent->scene_ : activeSceneHandle_);
  return root;
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
  if (owner.destroyed() || !owner.owner_ || !owner.owner_->activeInHierarchy()) {
    Log::Error("routine of " + (owner.owner_ ? owner.name() : std::string("?")) +
               " not started: its object is inactive");
    return {};
  }
  auto e = std::make_unique<RoutineEntry>();
  e->id = nextRoutineId_++;
  e->owner = &owner;
  e->h = routine.Release();
  if (!e->h) return {};
  RoutineEntry& r = *e;
  routines_.push_back(std::move(e));
  uint64_t id = r.id;
  Resume(r);
  return {id};
}

void Engine::Resume(RoutineEntry& r) {
  r.running = true;
  r.h.resume();
  r.running = false;
  auto& p = r.h.promise();
  if (p.error) {
    try {
      std::rethrow_exception(p.error);
    } catch (const std::exception& ex) {
      Log::Error("routine of " + r.owner->name() + " failed: " + ex.what());
    } catch (...) {
      Log::Error("routine of " + r.owner->name() + " failed");
    }
    r.stopped = true;
  }
  if (r.stopped || r.h.done()) {
    r.h.destroy();
    r.h = {};
    r.finished = true;
    return;
  }
  r.wait = p.wait;
  r.wakeTime = time_.time + p.seconds;
  r.suspendFrame = time_.frameCount;
  r.suspendStep = time_.physicsStepCount;
}

void Engine::ResumeRoutines(WaitKind kind) {
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry& r = *routines_[i];
    if (r.finished || r.stopped || r.owner->destroyAsked_) continue;
    bool due = false;
    if (kind == WaitKind::PhysicsStep) {
      due = r.wait == WaitKind::PhysicsStep && r.suspendStep < time_.physicsStepCount;
    } else {
      due = (r.wait == WaitKind::Frame && r.suspendFrame < time_.frameCount) ||
            (r.wait == WaitKind::Seconds && r.suspendFrame < time_.frameCount &&
             time_.time + kTimeEpsilon >= r.wakeTime);
    }
    if (due) Resume(r);
  }
}

void Engine::StopRoutine(RoutineHandle h) {
  for (auto& r : routines_) {
    if (r->id != h.id || r->finished) continue;
    if (r->running) {
      r->stopped = true;  // destroyed when it next suspends
    } else {
      r->h.destroy();
      r->h = {};
      r->finished = true;
    }
  }
}

void Engine::StopRoutines(Component& owner) {
  for (auto& r : routines_)
    if (r->owner == &owner && !r->finished) StopRoutine({r->id});
}

bool Engine::IsRoutineRunning(RoutineHandle h) const {
  for (auto& r : routines_)
    if (r->id == h.id) return !r->finished && !r->stopped;
  return false;
}

// ---------------------------------------------------------------- scheduled calls

void Engine::Schedule(Component& owner, std::function<void()> call, float delay, float every) {
  ScheduledCall s;
  s.id = nextCallId_++;
  s.owner = &owner;
  s.call = std::move(call);
  s.due = time_.time + std::max(0.f, delay);
  s.every = every;
  scheduled_.push_back(std::move(s));
}

void Engine::CancelScheduled(Component& owner) {
  for (auto& s : scheduled_)
    if (s.owner == &owner) s.cancelled = true;
}

void Engine::RunScheduled() {
  std::vector<std::pair<double, uint64_t>> due;
  for (auto& s : scheduled_)
    if (!s.cancelled && s.due <= time_.time + kTimeEpsilon) due.emplace_back(s.due, s.id);
  std::sort(due.begin(), due.end());
  for (auto& [when, id] : due) {
    auto it = std::find_if(scheduled_.begin(), scheduled_.end(), [id = id](const ScheduledCall& s) { return s.id == id; });
    if (it == scheduled_.end() || it->cancelled || (it->owner && it->owner->destroyAsked_)) continue;
    std::function<void()> call = it->call;  // the call may schedule more and move the list
    Component* owner = it->owner;
    if (it->every > 0) it->due += it->every;
    else it->cancelled = true;
    Guarded("scheduled call", owner, call);
  }
  std::erase_if(scheduled_, [](const ScheduledCall& s) { return s.cancelled; });
}

// ---------------------------------------------------------------- scenes

bool Engine::LoadBuildList(std::string& err) {
  auto file = config_.assetsRoot / "build.json";
  nlohmann::json j;
  if (!JsonReader::ReadFile(file, "build.json", j, err)) return false;
  if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
    err = "build.json: expected {\"scenes\": [\"scenes/startup.json\", ...]}";
    return false;
  }
  for (auto& [k, v] : j.items())
    if (k != "scenes" && k != "namedScenes") {
      err = "build.json: unknown key '" + k + "'";
      return false;
    }
  std::vector<SceneInfo> lists[2];
  std::set<std::string> names;
  for (int which = 0; which < 2; ++which) {
    const char* key = which == 0 ? "scenes" : "namedScenes";
    if (!j.contains(key)) continue;
    if (!j[key].is_array()) {
      err = std::string("build.json: \"") + key + "\" must be a list of scene paths";
      return false;
    }
    for (auto& s : j[key]) {
      if (!s.is_string()) {
        err = std::string("build.json: every scene is a path string (in \"") + key + "\")";
        return false;
      }
      SceneInfo info;
      // Named scenes are outside the build order: they have no index.
      info.buildIndex = which == 0 ? static_cast<int>(lists[0].size()) : -1;
      info.path = s.get<std::string>();
      info.name = std::filesystem::path(info.path).stem().string();
      // The build list may repeat a scene (levels sharing one); a named scene must be the
      // only one of its name, or loading it by name would reach another.
      if (!names.insert(info.name).second && which == 1) {
        err = "build.json: two scenes are named '" + info.name + "'";
        return false;
      }
      lists[which].push_back(info);
    }
  }
  buildList_ = std::move(lists[0]);
  namedScenes_ = std::move(lists[1]);
  return true;
}

const SceneInfo* Engine::FindScene(const std::string& name) const {
  for (const auto* list : {&buildList_, &namedScenes_})
    for (const auto& s : *list)
      if (s.name == name || s.path == name) return &s;
  return nullptr;
}

bool Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuild()) {
    Log::Error("scene index " + std::to_string(buildIndex) + " is not in the build (" +
               std::to_string(sceneCountInBuild()) + " scenes)");
    return false;
  }
  pendingLoad_ = buildList_[buildIndex];
  return true;
}

bool Engine::LoadScene(const std::string& name) {
  const SceneInfo* s = FindScene(name);
  if (!s) {
    Log::Error("scene '" + name + "' is not in the build");
    return false;
  }
  pendingLoad_ = *s;
  return true;
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(int buildIndex) {
  auto op = std::make_shared<SceneLoadOperation>();
  if (!LoadScene(buildIndex)) {
    op->isDone = true;
    op->failed = true;
    return op;
  }
  pendingOps_.push_back(op);
  return op;
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  if (!LoadScene(name)) {
    op->isDone = op->failed = true;
    return op;
  }
  pendingOps_.push_back(op);
  return op;
}

bool Engine::LoadSceneNow(const std::string& name, std::string& err) {
  const SceneInfo* s = FindScene(name);
  if (!s) {
    err = "scene '" + name + "' is not in the build";
    return false;
  }
  SceneInfo info = *s;  // placing the scene may not touch the lists, but stay safe
  return PlaceScene(info, err);
}

bool Engine::LoadSceneNow(int buildIndex, std::string& err) {
  if (buildIndex < 0 || buildIndex >= sceneCountInBuild()) {
    err = "scene index " + std::to_string(buildIndex) + " is not in the build";
    return false;
  }
  return PlaceScene(buildList_[buildIndex], err);
}

bool Engine::LoadSceneFileNow(const std::string& path, std::string& err) {
  SceneInfo info;
  info.path = path;
  info.name = std::filesystem::path(path).stem().string();
  for (auto& s : buildList_)
    if (s.path == path) info = s;
  return PlaceScene(info, err);
}

// Builds the new scene first, so bad data leaves the loaded one as it was; then unloads what
// does not survive and places the new objects.
bool Engine::PlaceScene(const SceneInfo& info, std::string& err) {
  SceneLoader::Result r;
  if (!SceneLoader::BuildSceneFile(info.path, r, err)) return false;
  SwapScene(info, r.objects, r.roots);
  CompactIfIdle();
  return true;
}

void Engine::SwapScene(const SceneInfo& info, std::vector<std::unique_ptr<GameObject>>& objects,
                       const std::vector<GameObject*>& newRoots) {
  BusyScope busy(busy_);
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->destroying_ && o->inWorld_ && !o->parentObject() && o->scene_ != GameObject::kPersistentScene)
      roots.push_back(o.get());
  for (GameObject* o : roots) DestroyNow(o);
  activeScene_ = info;
  int handle = activeSceneHandle_ = nextSceneHandle_++;
  for (auto& o : objects) Adopt(std::move(o));
  trace_.Emit("scene", [&](nlohmann::json& j) {
    j["index"] = info.buildIndex;
    j["name"] = info.name;
  });
  ActivateInWorld(newRoots, handle);
}

void Engine::DoSceneLoad() {
  SceneInfo info = *pendingLoad_;
  pendingLoad_.reset();
  std::string err;
  bool ok = PlaceScene(info, err);
  if (!ok) Log::Error(err);
  auto ops = std::move(pendingOps_);
  pendingOps_.clear();
  for (auto& op : ops) {
    op->isDone = true;
    op->failed = !ok;
  }
}

void Engine::EndOfFrame() {
  for (auto& d : delayedDestroys_)
    if (d.first && d.second <= time_.time + kTimeEpsilon) {
      pendingDestroy_.push_back(d.first.get());
      d.first.reset();
    }
  std::erase_if(delayedDestroys_, [](const auto& d) { return !d.first; });
  auto comps = std::move(pendingComponentDestroy_);
  pendingComponentDestroy_.clear();
  for (auto& c : comps)
    if (c) DestroyComponentNow(c.get());
  for (int round = 0; round < 8 && !pendingDestroy_.empty(); ++round) {
    auto objs = std::move(pendingDestroy_);
    pendingDestroy_.clear();
    for (auto& o : objs)
      if (o) DestroyNow(o.get());
  }
  if (pendingLoad_) DoSceneLoad();
  Compact();
  if (prefs_.needsCommit()) prefs_.Save();
  for (size_t i = 0; i < services_.size(); ++i) Guarded("end of frame", nullptr, [&] { services_[i]->EndOfFrame(); });
}

// Outside the loop (start-up, tests) nothing iterates the objects: free the destroyed ones
// now, so references to them read as empty at once.
void Engine::CompactIfIdle() {
  if (busy_ == 0) Compact();
}

void Engine::Compact() {
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& r) { return r->finished; });
  if (!liveDirty_) return;
  liveDirty_ = false;
  // A live object put under a destroyed one after its destroy goes with it, rather than
  // keep a link to a freed parent.
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < objects_.size(); ++i) {
      GameObject* o = objects_[i].get();
      if (!o->destroying_) continue;
      for (Transform* ch : std::vector<Transform*>(o->transform().children()))
        if (!ch->gameObject().destroying_) {
          DestroyNow(&ch->gameObject());
          again = true;
        }
    }
  }
  std::erase(live_, nullptr);
  std::erase(pendingStart_, nullptr);
  // Free destroyed objects, children before parents, so transform links stay valid.
  std::vector<std::unique_ptr<GameObject>> dead;
  for (auto& o : objects_)
    if (o->destroying_) dead.push_back(std::move(o));
  std::erase(objects_, nullptr);
  for (auto& o : dead) {
    o->transform().children_.clear();
    o->transform().parent_ = nullptr;
  }
  dead.clear();
}

}  // namespace engine
