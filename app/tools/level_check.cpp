#include "app/tools/level_check.h"

#include <algorithm>

#include "app/game_session.h"
#include "engine/media/blur_source.h"
#include "engine/media/camera.h"
#include "engine/runtime/project_settings.h"
#include "game/grapple/grapple_shooter.h"

namespace app {

int CountDrags(const nlohmann::json& recording) {
  int n = 0;
  if (recording.is_object() && recording.contains("steps") && recording["steps"].is_array())
    for (auto& s : recording["steps"])
      if (s.is_object() && s.value("do", "") == "drag") ++n;
  return n;
}

std::vector<std::string> LevelCheck::CheckStructure(int level) const {
  std::vector<std::string> problems;
  SessionOptions o;
  o.assetsRoot = demo_.assetsRoot();
  o.sdk = "hostless";
  GameSession session(o);
  std::string err;
  if (!session.Start(err)) return {err};
  engine::Engine& e = session.engine();
  if (!e.LoadSceneNow(level + 1, err)) return {err};

  int shooters = 0;
  for (auto& obj : e.objects()) {
    if (!obj->inWorld() || obj->destroyed()) continue;
    if (obj->GetComponent<GrappleShooter>()) ++shooters;
    const auto& tags = engine::ProjectSettings::Get().tags();
    if (!obj->tag().empty() && std::find(tags.begin(), tags.end(), obj->tag()) == tags.end())
      problems.push_back("object '" + obj->name() + "': tag '" + obj->tag() + "' is not in project.json");
    if (auto* s = obj->GetComponent<GrappleShooter>();
        s && !s->grappleBounceLayerName.empty() && engine::ProjectSettings::Get().LayerIndex(s->grappleBounceLayerName) < 0)
      problems.push_back("object '" + obj->name() + "': grappleBounceLayerName '" + s->grappleBounceLayerName +
                         "' is not a layer in project.json");
  }
  if (shooters == 0) problems.push_back("no player rig (an object with a GrappleShooter)");
  if (shooters > 1) problems.push_back(std::to_string(shooters) + " player rigs; a level has one");
  if (!e.FindWithTag("Finish")) problems.push_back("no finish (an object tagged \"Finish\")");
  std::vector<engine::GameObject*> cams = e.FindAllWithTag("MainCamera");
  if (cams.empty()) {
    problems.push_back("no main camera (an object tagged \"MainCamera\" with a Camera)");
  } else {
    if (cams.size() > 1) problems.push_back(std::to_string(cams.size()) + " main cameras; a level has one");
    if (!cams[0]->GetComponent<engine::Camera>()) problems.push_back("main camera '" + cams[0]->name() + "' has no Camera");
    if (!cams[0]->GetComponent<engine::BlurSource>())
      problems.push_back("main camera '" + cams[0]->name() + "' has no BlurSource (the panels show it blurred)");
  }
  return problems;
}

LevelCheckResult LevelCheck::Run(int level) const {
  LevelCheckResult r;
  r.level = level;
  std::string err;
  r.scene = demo_.ScenePath(level, err);
  if (r.scene.empty()) {
    r.problems.push_back(err);
    return r;
  }
  nlohmann::json scene;
  if (!demo_.ReadScene(level, scene, err)) {
    r.problems.push_back(err);
    return r;
  }
  r.problems = CheckStructure(level);
  if (!r.problems.empty()) return r;

  LevelDemo win(demo_.assetsRoot());
  if (!win.Load(level, err)) {
    r.problems.push_back(err);
  } else {
    r.throws = CountDrags(scene["demo"]);
    LevelDemoResult w = win.Play();
    r.finishTime = w.finishTime;
    if (!w.ok) r.problems.push_back("the recorded drags do not win: " + w.error);
  }
  r.hasLose = scene.is_object() && scene.contains("lose");
  if (r.hasLose) {
    LevelDemo lose(demo_.assetsRoot());
    if (!lose.Load(level, err, LevelDemo::Line::Lose)) {
      r.problems.push_back(err);
    } else {
      LevelDemoResult l = lose.Play();
      if (l.won || l.finished) r.problems.push_back("the recorded losing line wins");
      else if (!l.ok) r.problems.push_back("the recorded losing line does not lose: " + l.error);
    }
  }
  return r;
}

}  // namespace app
