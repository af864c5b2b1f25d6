/*
 * Decides whether a level is playable in steps, each run only if the ones before it allow. Run
 * finds and reads the scene file, CheckStructure loads it in a session of its own and looks over
 * its objects, and only a level without structural problems has its recorded winning and losing
 * lines played. Findings gather as text in the result, and an empty list means playable. The
 * shared LevelDemo member only supplies paths and scene data; each playback uses a fresh one.
 */
#include "app/tools/level_check.h"

#include <algorithm>

#include "app/game_session.h"
#include "engine/media/blur_source.h"
#include "engine/media/camera.h"
#include "engine/runtime/project_settings.h"
#include "game/grapple/grapple_shooter.h"
#include "game/objects/finish_trigger.h"
#include "game/objects/slide_auto_forward_player.h"

namespace app {

// Works on the raw JSON and gives 0 for a recording that is no object or has no list of steps.
// Steps of another kind are passed over: a drag, a down and some other step count as 2.
int CountDrags(const nlohmann::json& recording) {
  int n = 0;
  if (recording.is_object() && recording.contains("steps") && recording["steps"].is_array())
    for (auto& s : recording["steps"])
      if (s.is_object() && (s.value("do", "") == "drag" || s.value("do", "") == "down")) ++n;
  return n;
}

namespace {

// A runner level is won at a FinishTrigger the runner can set off: one waiting for the tag
// the runner's own object carries (the object its collider belongs to).
void CheckRunnerFinish(engine::Engine& e, const engine::GameObject& runner, std::vector<std::string>& problems) {
  std::vector<FinishTrigger*> finishes = e.FindObjectsOfType<FinishTrigger>();
  if (finishes.empty()) {
    problems.push_back("no finish (a runner level ends at an object with a FinishTrigger)");
    return;
  }
  // One matching finish is enough. If none matches, the message names only the first.
  for (FinishTrigger* f : finishes)
    if (runner.CompareTag(f->playerTag)) return;
  problems.push_back("finish '" + finishes[0]->gameObject().name() + "' waits for tag '" + finishes[0]->playerTag +
                     "', which runner '" + runner.name() + "' does not carry");
}

}  // namespace

// Gathers all the structural problems it finds instead of stopping at the first. A session or
// scene that fails to start returns just that error, and then `runner` is left unwritten.
std::vector<std::string> LevelCheck::CheckStructure(int level, bool* runner) const {
  std::vector<std::string> problems;
  SessionOptions o;
  o.assetsRoot = demo_.assetsRoot();
  o.sdk = "hostless";
  GameSession session(o);
  std::string err;
  if (!session.Start(err)) return {err};
  engine::Engine& e = session.engine();
  // Level numbers start at 1 and the scene number is one higher, so level 1 loads scene 2.
  // GatherLevelPicture uses the same offset.
  if (!e.LoadSceneNow(level + 1, err)) return {err};

  int shooters = 0;
  std::vector<const engine::GameObject*> runners;
  for (auto& obj : e.objects()) {
    // Inactive objects are not skipped, so their tags and rigs count as well.
    if (!obj->inWorld() || obj->destroyed()) continue;
    if (obj->GetComponent<GrappleShooter>()) ++shooters;
    if (obj->GetComponent<SlideAutoForwardPlayer>()) runners.push_back(obj.get());
    const auto& tags = engine::ProjectSettings::Get().tags();
    if (!obj->tag().empty() && std::find(tags.begin(), tags.end(), obj->tag()) == tags.end())
      problems.push_back("object '" + obj->name() + "': tag '" + obj->tag() + "' is not in project.json");
    if (auto* s = obj->GetComponent<GrappleShooter>();
        s && !s->grappleBounceLayerName.empty() && engine::ProjectSettings::Get().LayerIndex(s->grappleBounceLayerName) < 0)
      problems.push_back("object '" + obj->name() + "': grappleBounceLayerName '" + s->grappleBounceLayerName +
                         "' is not a layer in project.json");
  }
  // An object that carries both kinds of rig counts as two.
  const int rigs = shooters + static_cast<int>(runners.size());
  if (rigs == 0) problems.push_back("no player rig (an object with a GrappleShooter, or a runner's SlideAutoForwardPlayer)");
  if (rigs > 1) problems.push_back(std::to_string(rigs) + " player rigs; a level has one");
  // Any GrappleShooter makes this false, even beside a runner; such a mix is already reported as
  // too many rigs.
  if (runner) *runner = shooters == 0 && !runners.empty();
  // Only a level with a single runner as its rig is held to the FinishTrigger rule. All others,
  // including those with no rig or several, need the "Finish" tag.
  if (rigs == 1 && !runners.empty()) CheckRunnerFinish(e, *runners[0], problems);
  else if (!e.FindWithTag("Finish")) problems.push_back("no finish (an object tagged \"Finish\")");
  std::vector<engine::GameObject*> cams = e.FindAllWithTag("MainCamera");
  if (cams.empty()) {
    problems.push_back("no main camera (an object tagged \"MainCamera\" with a Camera)");
  } else {
    if (cams.size() > 1) problems.push_back(std::to_string(cams.size()) + " main cameras; a level has one");
    // Only the first main camera is examined; further ones are merely counted.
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
  r.problems = CheckStructure(level, &r.runner);
  // Stops before playing, so throws stays 0 and finishTime stays -1 for a level with a structural
  // problem.
  if (!r.problems.empty()) return r;

  // The scene has just loaded above, with the loader's own errors: no second build to check it.
  LevelDemo win(demo_.assetsRoot());
  if (!win.Load(level, err, LevelDemo::Line::Win, false)) {
    r.problems.push_back(err);
  } else {
    // Counted before the playback, so the figure is there even when the drags turn out not to win.
    r.throws = CountDrags(scene["demo"]);
    LevelDemoResult w = win.Play();
    r.finishTime = w.finishTime;
    if (!w.ok) r.problems.push_back("the recorded drags do not win: " + w.error);
  }
  r.hasLose = scene.is_object() && scene.contains("lose");
  // Tried even if the winning line failed, so one run can report problems with both recordings.
  if (r.hasLose) {
    LevelDemo lose(demo_.assetsRoot());
    if (!lose.Load(level, err, LevelDemo::Line::Lose, false)) {
      r.problems.push_back(err);
    } else {
      LevelDemoResult l = lose.Play();
      // Winning is tested first to give it a message of its own; any other way of missing the lose
      // panel falls to the second test.
      if (l.won || l.finished) r.problems.push_back("the recorded losing line wins");
      else if (!l.ok) r.problems.push_back("the recorded losing line does not lose: " + l.error);
    }
  }
  return r;
}

}  // namespace app
