/*
 * Polls a scene's files for changes and has the engine rebuild the scene when one differs. Check
 * either starts over with Scan, when the active scene is not the one being watched, or compares
 * stamps and calls Reload. Scan fills files_ and order_ through Add, which follows file names from
 * one JSON file to the next; a successful Reload scans again.
 */
#include "app/scene_watcher.h"

#include <system_error>

#include "engine/runtime/assets.h"
#include "engine/runtime/field_codec.h"
#include "engine/runtime/json_reader.h"
#include "engine/runtime/log.h"

namespace app {

namespace {

constexpr int kMaxDepth = 16;  // as deep as templates may nest

// The length test wants a name before the extension: "a.json" (6) passes, ".json" (5) does not.
bool NamesJsonFile(const std::string& s) { return s.size() > 5 && s.ends_with(".json"); }

void CollectNames(const nlohmann::json& j, std::vector<std::string>& out) {
  if (j.is_string() && NamesJsonFile(j.get<std::string>())) out.push_back(j.get<std::string>());
  if (j.is_structured())
    for (const auto& v : j) CollectNames(v, out);
}

}  // namespace

bool SceneWatcher::Poll(engine::Engine& e, Clock::time_point now) {
  if (last_ != Clock::time_point{} && now - last_ < interval_) return false;
  last_ = now;
  return Check(e);
}

bool SceneWatcher::Check(engine::Engine& e) {
  if (e.activeScene().path != scene_) {  // the first check, or the game moved on
    error_.clear();
    Scan(e);
    return false;
  }
  bool changed = false;
  // Goes on after the first difference, so two files saved between checks cause one reload, not
  // two.
  for (auto& [path, entry] : files_) {
    Stamp now = StampOf(entry.first);
    if (now == entry.second) continue;
    entry.second = now;  // a broken file is tried again only once it changes again
    changed = true;
  }
  return changed && Reload(e);
}

bool SceneWatcher::Reload(engine::Engine& e) {
  // Taken by value: the load below may replace the active scene, and the path is still logged
  // afterwards.
  const engine::SceneInfo info = e.activeScene();
  engine::ForgetAssetPaths();
  std::string err;
  bool ok = info.buildIndex >= 0            ? e.LoadSceneNow(info.buildIndex, err)
            : e.FindScene(info.name) != nullptr ? e.LoadSceneNow(info.name, err)
                                                 : e.LoadSceneFileNow(info.path, err);
  if (!ok) {
    error_ = err;
    engine::Log::Error("kept the running scene: " + err);
    return false;
  }
  error_.clear();
  engine::Log::Info("reloaded " + info.path);
  Scan(e);  // the scene may place other templates now
  return true;
}

void SceneWatcher::Scan(engine::Engine& e) {
  scene_ = e.activeScene().path;
  order_.clear();
  files_.clear();
  if (!scene_.empty()) Add(scene_, 0);
}

void SceneWatcher::Add(const std::string& path, int depth) {
  if (files_.count(path) || depth > kMaxDepth) return;
  std::string err;
  auto full = engine::Assets::Resolve(path, err);
  if (!full) return;  // not a file under the assets folder: not ours to watch
  std::error_code ec;
  if (depth > 0 && !std::filesystem::is_regular_file(*full, ec)) return;
  // Recorded before the file is read, so one that does not parse stays watched and files naming
  // each other end at the count test above.
  files_[path] = {*full, StampOf(*full)};
  order_.push_back(path);
  nlohmann::json j;
  if (!engine::JsonReader::ReadFile(*full, path, j, err)) return;
  std::vector<std::string> names;
  CollectNames(j, names);
  for (const std::string& n : names) Add(n, depth + 1);
}

SceneWatcher::Stamp SceneWatcher::StampOf(const std::filesystem::path& file) {
  Stamp s;
  std::error_code ec;
  s.time = std::filesystem::last_write_time(file, ec);
  // A missing file gives the same empty stamp each time, so only its disappearing or coming back
  // counts as a change.
  if (ec) return {};
  s.size = std::filesystem::file_size(file, ec);
  s.exists = !ec;
  return s;
}

std::vector<std::string> SceneWatcher::files() const { return order_; }

}  // namespace app
