/*
 * Holds the project's scene lists and swaps the world from one scene to another. The lists must be
 * loaded before a scene can be requested by index or name. A request only notes the scene, and
 * LoadPending carries it out later; the LoadNow calls and LoadFileNow place a scene at once. Both
 * ways end in Place, which builds the new scene completely before it removes the old one. There is
 * one pending slot, so the latest accepted request wins.
 */
#include "engine/runtime/scene_switcher.h"

#include <set>

#include "engine/runtime/json_reader.h"
#include "engine/runtime/log.h"
#include "engine/runtime/object_world.h"
#include "engine/runtime/scene_loader.h"
#include "engine/runtime/trace.h"

namespace engine {

bool SceneSwitcher::LoadBuildList(std::string& err) {
  auto file = assetsRoot_ / "build.json";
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
  // Filled locally and moved into the members at the very end, so a bad file leaves the previous
  // lists in use.
  std::vector<SceneInfo> lists[2];
  // Shared by both passes, so a named scene is also compared with the build list. With
  // "scenes/cave.json" in the build, a repeat of it there passes, but "extra/cave.json" as a named
  // scene is refused: both are called "cave".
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

// Matches the short name or the full path. The build list goes first, so a repeated scene gives
// its lowest index. The pointer leads into the lists and is good only until they are loaded again.
const SceneInfo* SceneSwitcher::FindScene(const std::string& name) const {
  for (const auto* list : {&buildList_, &namedScenes_})
    for (const auto& s : *list)
      if (s.name == name || s.path == name) return &s;
  return nullptr;
}

// A refused index leaves an earlier pending request standing.
bool SceneSwitcher::Request(int buildIndex) {
  const int count = static_cast<int>(buildList_.size());
  if (buildIndex < 0 || buildIndex >= count) {
    Log::Error("scene index " + std::to_string(buildIndex) + " is not in the build (" + std::to_string(count) +
               " scenes)");
    return false;
  }
  pending_ = buildList_[buildIndex];
  return true;
}

bool SceneSwitcher::Request(const std::string& name) {
  const SceneInfo* s = FindScene(name);
  if (!s) {
    Log::Error("scene '" + name + "' is not in the build");
    return false;
  }
  pending_ = *s;
  return true;
}

// A refused request yields an operation that is already done and failed, so callers never get
// null. An accepted one waits in pendingOps_ for LoadPending.
std::shared_ptr<SceneLoadOperation> SceneSwitcher::Track(bool requested) {
  auto op = std::make_shared<SceneLoadOperation>();
  if (!requested) {
    op->isDone = op->failed = true;
    return op;
  }
  pendingOps_.push_back(op);
  return op;
}

std::shared_ptr<SceneLoadOperation> SceneSwitcher::RequestAsync(int buildIndex) { return Track(Request(buildIndex)); }

std::shared_ptr<SceneLoadOperation> SceneSwitcher::RequestAsync(const std::string& name) {
  return Track(Request(name));
}

// Leaves the pending request alone: a scene asked for earlier still loads at the next LoadPending.
bool SceneSwitcher::LoadNow(const std::string& name, std::string& err) {
  const SceneInfo* s = FindScene(name);
  if (!s) {
    err = "scene '" + name + "' is not in the build";
    return false;
  }
  SceneInfo info = *s;  // placing the scene may not touch the lists, but stay safe
  return Place(info, err);
}

bool SceneSwitcher::LoadNow(int buildIndex, std::string& err) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    err = "scene index " + std::to_string(buildIndex) + " is not in the build";
    return false;
  }
  return Place(buildList_[buildIndex], err);
}

// The file need not be in any list. If it is in the build list, its entry supplies the build
// index; for a path listed several times that is the last entry, whereas FindScene takes the
// first.
bool SceneSwitcher::LoadFileNow(const std::string& path, std::string& err) {
  SceneInfo info;
  info.path = path;
  info.name = std::filesystem::path(path).stem().string();
  for (auto& s : buildList_)
    if (s.path == path) info = s;
  return Place(info, err);
}

void SceneSwitcher::LoadPending() {
  if (!pending_) return;
  SceneInfo info = *pending_;
  // Cleared before placing, because activating the new objects may request another scene; clearing
  // afterwards would lose that request.
  pending_.reset();
  std::string err;
  bool ok = Place(info, err);
  if (!ok) Log::Error(err);
  auto ops = std::move(pendingOps_);
  pendingOps_.clear();
  // One result serves all waiting operations, including those whose request was replaced by a
  // later one.
  for (auto& op : ops) {
    op->isDone = true;
    op->failed = !ok;
  }
}

// Builds the new scene first, so bad data leaves the loaded one as it was; then unloads what
// does not survive and places the new objects.
bool SceneSwitcher::Place(const SceneInfo& info, std::string& err) {
  SceneLoader::Result r;
  if (!SceneLoader::BuildSceneFile(info.path, r, err)) return false;
  {
    // The inner block ends this scope before CompactIfIdle runs below; inside it the world would
    // still count as busy.
    ObjectWorld::BusyScope busy(world_);
    world_.DestroySceneObjects();
    // The active scene and handle change before activation, so code run by the new objects already
    // sees the new scene. Each placement takes a fresh handle, even when the same scene is loaded
    // again.
    activeScene_ = info;
    int handle = activeHandle_ = nextHandle_++;
    // All objects join the world before any is activated, so the first to wake can already find
    // the others. The root pointers stay valid because only ownership moves.
    for (auto& o : r.objects) world_.Adopt(std::move(o));
    // Emitted before activation, so the scene's entry comes ahead of anything the new objects
    // trace as they start.
    trace_.Emit("scene", [&](nlohmann::json& j) {
      j["index"] = info.buildIndex;
      j["name"] = info.name;
    });
    world_.ActivateInWorld(r.roots, handle);
  }
  world_.CompactIfIdle();
  return true;
}

}  // namespace engine
