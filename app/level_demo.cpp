/*
 * Wraps the drags recorded in a level's scene file in a full scenario and judges the run by its
 * trace. Load reads the scene and hands its recording to LoadRecording, which builds and checks
 * scenario_; Play then runs that scenario in a fresh ScenarioRunner and times the events it sees.
 * So a successful Load or LoadRecording has to come before Play, which reads scenario_, level_ and
 * line_ without changing them. The level lookups go through build.json, read anew on each call.
 */
#include "app/level_demo.h"

#include "app/game_session.h"
#include "app/scenario_runner.h"
#include "engine/runtime/assets.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/json_reader.h"
#include "engine/runtime/scene_loader.h"
#include "game/level/level_manager.h"

namespace app {

LevelDemo::LevelDemo(std::filesystem::path assetsRoot)
    : root_(assetsRoot.empty() ? GameSession::DefaultAssetsRoot() : std::move(assetsRoot)) {}

bool LevelDemo::ReadBuildList(nlohmann::json& scenes, std::string& err) const {
  nlohmann::json build;
  if (!engine::JsonReader::ReadFile(root_ / "build.json", (root_ / "build.json").string(), build, err)) return false;
  if (!build.is_object() || !build.contains("scenes") || !build["scenes"].is_array()) {
    err = "build.json: expected {\"scenes\": [...]}";
    return false;
  }
  scenes = build["scenes"];
  return true;
}

int LevelDemo::LevelCount(std::string& err) const {
  nlohmann::json scenes;
  if (!ReadBuildList(scenes, err)) return -1;
  // The first two scenes are no levels, so 12 scenes give 10; a list shorter than two counts as 0,
  // since -1 means an error.
  return std::max(0, static_cast<int>(scenes.size()) - 2);
}

std::string LevelDemo::ScenePath(int level, std::string& err) const {
  nlohmann::json scenes;
  if (!ReadBuildList(scenes, err)) return {};
  // Level 1 is at index 2. Levels below 1 need a test of their own, since level 0 would otherwise
  // name index 1, the bootstrap scene.
  const size_t index = static_cast<size_t>(level) + 1;
  if (level < 1 || index >= scenes.size() || !scenes[index].is_string()) {
    err = "level " + std::to_string(level) + " has no scene in the build";
    return {};
  }
  return scenes[index].get<std::string>();
}

bool LevelDemo::ReadScene(int level, nlohmann::json& scene, std::string& err) const {
  std::string path = ScenePath(level, err);
  if (path.empty()) return false;
  auto file = engine::Assets::ResolveInside(root_, path, err);
  if (!file) {
    err = path + ": " + err;
    return false;
  }
  return engine::JsonReader::ReadFile(*file, path, scene, err);
}

bool LevelDemo::HasLosingLine(int level) const {
  nlohmann::json scene;
  std::string err;
  // A scene that cannot be read counts as having no losing line; its error is dropped.
  return ReadScene(level, scene, err) && scene.is_object() && scene.contains("lose");
}

bool LevelDemo::Load(int level, std::string& err, Line line, bool checkScene) {
  nlohmann::json scene;
  if (!ReadScene(level, scene, err)) return false;
  const std::string path = ScenePath(level, err);
  const char* key = line == Line::Win ? "demo" : "lose";
  if (!scene.is_object() || !scene.contains(key) || !scene[key].is_object() || !scene[key].contains("steps") ||
      !scene[key]["steps"].is_array()) {
    err = path + (line == Line::Win ? ": no recorded drags (a \"demo\" object with \"steps\")"
                                    : ": no recorded losing line (a \"lose\" object with \"steps\")");
    return false;
  }
  if (!LoadRecording(level, scene[key], err, line)) {
    err = path + ": " + key + ": " + err;
    return false;
  }
  return !checkScene || CheckScene(level, err);
}

bool LevelDemo::CheckScene(int level, std::string& err) const {
  const std::string path = ScenePath(level, err);
  if (path.empty()) return false;
  // A level the loader refuses is reported with the loader's own error, not as a level that
  // never appeared.
  engine::EngineConfig c;
  c.assetsRoot = root_;
  engine::Engine scratch(c);
  engine::SceneLoader::Result built;
  return engine::SceneLoader::BuildSceneFile(path, built, err);
}

bool LevelDemo::LoadRecording(int level, const nlohmann::json& recording, std::string& err, Line line,
                              bool waitForPanel, bool quickStart) {
  if (!recording.is_object() || !recording.contains("steps") || !recording["steps"].is_array()) {
    err = "a recording is an object with \"steps\"";
    return false;
  }
  // The recorded steps must not start before the level is there: for level 3 the run first waits
  // for the scene event of index 4, and the steps follow.
  const int index = level + 1;
  nlohmann::json steps = nlohmann::json::array();
  steps.push_back({{"do", "until"}, {"event", {{"type", "scene"}, {"index", index}}}, {"timeout", 5}});
  for (auto& s : recording["steps"]) steps.push_back(s);
  const char* panel = line == Line::Win ? "WinPanel" : "LosePanel";
  if (waitForPanel)
    steps.push_back({{"do", "until"}, {"event", {{"type", "shown"}, {"object", panel}}}, {"timeout", kWinTimeout}});
  scenario_ = {{"name", std::string(line == Line::Win ? "demo" : "losing line") + " of level " + std::to_string(level)},
               {"prefs", {{LevelManager::SAVED_LEVEL, level}, {LevelManager::DISPLAYED_LEVEL, level}}},
               {"steps", steps}};
  // Both keys are optional; without them the scenario leaves screen and seed to the runner.
  for (const char* key : {"screen", "seed"})
    if (recording.contains(key)) scenario_[key] = recording[key];
  if (quickStart) {
    scenario_["sdk"] = "hostless";
    scenario_["start_scene"] = 1;
  }
  // Check now, so a bad recording is reported as such rather than as a lost level.
  ScenarioRunner check;
  if (!check.Load(scenario_, err)) return false;
  level_ = level;
  line_ = line;
  return true;
}

LevelDemoResult LevelDemo::Play(const Sink& watch, const std::function<void(ScenarioContext&)>& afterSteps) const {
  LevelDemoResult r;
  r.level = level_;
  ScenarioRunner runner;
  runner.SetAssetsRoot(root_);
  if (firstFrame_) runner.OnFirstFrame(firstFrame_);
  std::string err;
  if (!runner.Load(scenario_, err)) {
    r.error = err;
    return r;
  }
  const int index = level_ + 1;
  double loaded = -1;
  auto sink = [&](const nlohmann::json& e) {
    const std::string& type = e["type"].get_ref<const std::string&>();
    double t = e["t"].get<double>();
    if (watch) watch(e);
    // Only the first load of the level sets the zero point, so a later reload does not shift the
    // times: loaded at 1.5 and confetti at 10.0 gives a finishTime of 8.5.
    if (type == "scene" && e["index"] == index && loaded < 0) loaded = t;
    // A panel shown before the level has loaded does not count.
    if (loaded < 0 || type != "shown") return;
    if (e["object"] == "LosePanel" && r.loseTime < 0) r.loseTime = t - loaded;
    if (e["object"] == "Confetti" && r.finishTime < 0) r.finishTime = t - loaded;
    if (e["object"] == "WinPanel" && r.panelTime < 0) r.panelTime = t - loaded;
  };
  r.completed = runner.Run(sink, err, afterSteps) == 0;
  // Winning takes both a complete run and the panel, while lost records the panel alone; ok
  // therefore asks for the completed run again on a losing line.
  r.won = r.completed && r.panelTime >= 0;
  r.lost = r.loseTime >= 0;
  r.finished = r.finishTime >= 0;
  r.ok = line_ == Line::Win ? r.won : r.completed && r.lost;
  // The runner's own error comes first; a run that ended without one lacks just the panel.
  if (!r.ok) r.error = err.empty() ? (line_ == Line::Win ? "no win panel" : "no lose panel") : err;
  return r;
}

}  // namespace app
