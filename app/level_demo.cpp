#include "app/level_demo.h"

#include "app/game_session.h"
#include "app/scenario_runner.h"
#include "engine/runtime/assets.h"
#include "engine/runtime/scene_loader.h"
#include "game/level/level_manager.h"

namespace app {

LevelDemo::LevelDemo(std::filesystem::path assetsRoot)
    : root_(assetsRoot.empty() ? GameSession::DefaultAssetsRoot() : std::move(assetsRoot)) {}

bool LevelDemo::ReadBuildList(nlohmann::json& scenes, std::string& err) const {
  auto text = engine::Assets::ReadText(root_ / "build.json");
  nlohmann::json build;
  if (!text) {
    err = (root_ / "build.json").string() + ": cannot read the build list";
    return false;
  }
  if (!engine::SceneLoader::ParseJson("build.json", *text, build, err)) return false;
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
  return std::max(0, static_cast<int>(scenes.size()) - 2);
}

bool LevelDemo::ReadLevel(int level, nlohmann::json& scene, std::string& path, std::string& err) const {
  nlohmann::json scenes;
  if (!ReadBuildList(scenes, err)) return false;
  const size_t index = static_cast<size_t>(level) + 1;
  if (level < 1 || index >= scenes.size() || !scenes[index].is_string()) {
    err = "level " + std::to_string(level) + " has no scene in the build";
    return false;
  }
  path = scenes[index].get<std::string>();
  auto file = engine::Assets::ResolveInside(root_, path, err);
  if (!file) {
    err = path + ": " + err;
    return false;
  }
  auto text = engine::Assets::ReadText(*file);
  if (!text) {
    err = path + ": cannot read the file";
    return false;
  }
  return engine::SceneLoader::ParseJson(path, *text, scene, err);
}

bool LevelDemo::HasLosingLine(int level) const {
  nlohmann::json scene;
  std::string path, err;
  return ReadLevel(level, scene, path, err) && scene.is_object() && scene.contains("lose");
}

bool LevelDemo::Load(int level, std::string& err, Line line) {
  nlohmann::json scene;
  std::string path;
  if (!ReadLevel(level, scene, path, err)) return false;
  const size_t index = static_cast<size_t>(level) + 1;
  const char* key = line == Line::Win ? "demo" : "lose";
  if (!scene.is_object() || !scene.contains(key) || !scene[key].is_object() ||
      !scene[key].contains("steps") || !scene[key]["steps"].is_array()) {
    err = path + (line == Line::Win ? ": no recorded drags (a \"demo\" object with \"steps\")"
                                    : ": no recorded losing line (a \"lose\" object with \"steps\")");
    return false;
  }
  const nlohmann::json& demo = scene[key];
  nlohmann::json steps = nlohmann::json::array();
  steps.push_back({{"do", "until"}, {"event", {{"type", "scene"}, {"index", index}}}, {"timeout", 5}});
  for (auto& s : demo["steps"]) steps.push_back(s);
  const char* panel = line == Line::Win ? "WinPanel" : "LosePanel";
  steps.push_back({{"do", "until"}, {"event", {{"type", "shown"}, {"object", panel}}}, {"timeout", kWinTimeout}});
  scenario_ = {{"name", std::string(line == Line::Win ? "demo" : "losing line") + " of level " + std::to_string(level)},
               {"prefs", {{LevelManager::SAVED_LEVEL, level}, {LevelManager::DISPLAYED_LEVEL, level}}},
               {"steps", steps}};
  for (const char* key : {"screen", "seed"})
    if (demo.contains(key)) scenario_[key] = demo[key];
  // Check now, so a bad recording is reported as such rather than as a lost level.
  ScenarioRunner check;
  if (!check.Load(scenario_, err)) {
    err = path + ": " + key + ": " + err;
    return false;
  }
  level_ = level;
  line_ = line;
  return true;
}

LevelDemoResult LevelDemo::Play(const Sink& watch) const {
  LevelDemoResult r;
  r.level = level_;
  ScenarioRunner runner;
  runner.SetAssetsRoot(root_);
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
    if (type == "scene" && e["index"] == index && loaded < 0) loaded = t;
    if (loaded < 0 || type != "shown") return;
    if (e["object"] == "LosePanel" && r.loseTime < 0) r.loseTime = t - loaded;
    if (e["object"] == "Confetti" && r.finishTime < 0) r.finishTime = t - loaded;
    if (e["object"] == "WinPanel" && r.panelTime < 0) r.panelTime = t - loaded;
  };
  bool ran = runner.Run(sink, err) == 0;
  r.won = ran && r.panelTime >= 0;
  r.lost = r.loseTime >= 0;
  if (line_ == Line::Win && !r.won) r.error = err.empty() ? "no win panel" : err;
  if (line_ == Line::Lose && (!ran || !r.lost)) r.error = err.empty() ? "no lose panel" : err;
  return r;
}

}  // namespace app
