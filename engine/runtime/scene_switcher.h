#pragma once
// The scenes an engine knows (build.json) and the switch from one loaded scene to the next.
// Guarantees: a scene is built whole before anything is unloaded, so a scene file with bad
// data leaves the loaded scene as it was and reports one error; a switch destroys every object
// not kept across loads, then places the new scene's objects together (all findable before the
// first creation hook runs) under a fresh scene handle, and traces "scene". A switch asked for
// during a frame happens at its end (LoadPending); the last one asked for wins, and every
// background load handle asked for meanwhile is done with its result.
// Assumes: the object world and the trace outlive it; switches run on the frame thread.
// How: two lists, the build order ("scenes", index = place) and the named scenes (index -1);
// a name is looked up in the build list first. Objects get the handle of the scene they were
// placed with, which is how a switch tells what to unload.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class GameObject;
class ObjectWorld;
class Trace;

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

class SceneSwitcher {
 public:
  SceneSwitcher(ObjectWorld& world, Trace& trace, std::filesystem::path assetsRoot)
      : world_(world), trace_(trace), assetsRoot_(std::move(assetsRoot)) {}

  bool LoadBuildList(std::string& err);
  const std::vector<SceneInfo>& buildList() const { return buildList_; }
  void SetBuildList(std::vector<SceneInfo> list) { buildList_ = std::move(list); }
  const std::vector<SceneInfo>& namedScenes() const { return namedScenes_; }
  const SceneInfo* FindScene(const std::string& name) const;

  // Switch at the end of this frame; false (with an error line) when the scene is unknown.
  bool Request(int buildIndex);
  bool Request(const std::string& name);
  std::shared_ptr<SceneLoadOperation> RequestAsync(int buildIndex);
  std::shared_ptr<SceneLoadOperation> RequestAsync(const std::string& name);
  // Switch now (outside the frame loop). False with `err` on an unknown scene or bad data.
  bool LoadNow(int buildIndex, std::string& err);
  bool LoadNow(const std::string& name, std::string& err);
  bool LoadFileNow(const std::string& path, std::string& err);
  // End of frame: the switch asked for, if any.
  void LoadPending();

  const SceneInfo& activeScene() const { return activeScene_; }
  // Where objects created outside any scene file go: the loaded scene.
  int activeHandle() const { return activeHandle_; }

 private:
  bool Place(const SceneInfo& info, std::string& err);
  std::shared_ptr<SceneLoadOperation> Track(bool requested);

  ObjectWorld& world_;
  Trace& trace_;
  std::filesystem::path assetsRoot_;
  std::vector<SceneInfo> buildList_;
  std::vector<SceneInfo> namedScenes_;
  SceneInfo activeScene_;
  int nextHandle_ = 1;
  int activeHandle_ = 0;
  std::optional<SceneInfo> pending_;
  std::vector<std::shared_ptr<SceneLoadOperation>> pendingOps_;
};

}  // namespace engine
