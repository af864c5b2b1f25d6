#pragma once
// Reloads the running scene in place when its file, or a file it names (the templates it
// places or refers to, and theirs), changes on disk: the level designer's edit-and-look loop.
// Guarantees: a change is noticed at the first check after it; the scene is then built again
// from the files, and the engine's scene load builds everything before it replaces anything,
// so a file that does not load leaves the running scene exactly as it was, with the loader's
// error (file, object, setting) kept in error() until a load succeeds. A broken file is tried
// again only once it changes again. When the game moves to another scene, that one is watched.
// How: each check compares every file's modification time and size with what was seen before
// (no system facility needed, so it works on any file system and mount); checks are at most
// one per interval of real time, so the polling costs nothing noticeable.
// Assumes: the engine is the running one; Poll is called between frames.
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/engine.h"

namespace app {

class SceneWatcher {
 public:
  using Clock = std::chrono::steady_clock;

  explicit SceneWatcher(Clock::duration interval = std::chrono::milliseconds(500)) : interval_(interval) {}

  // Checks when the interval has passed since the last check; true when the scene reloaded.
  bool Poll(engine::Engine& e, Clock::time_point now);
  // Checks now.
  bool Check(engine::Engine& e);

  // The loader's error for the files as they are now; empty once they load.
  const std::string& error() const { return error_; }
  // The watched files, the scene's first (paths under the assets folder).
  std::vector<std::string> files() const;

 private:
  struct Stamp {
    std::filesystem::file_time_type time{};
    std::uintmax_t size = 0;
    bool exists = false;
    bool operator==(const Stamp&) const = default;
  };
  // The active scene's files and their stamps as they are now.
  void Scan(engine::Engine& e);
  void Add(const std::string& path, int depth);
  static Stamp StampOf(const std::filesystem::path& file);
  bool Reload(engine::Engine& e);

  Clock::duration interval_;
  Clock::time_point last_{};
  std::string scene_;  // the watched scene's path; empty before the first check
  std::vector<std::string> order_;
  std::map<std::string, std::pair<std::filesystem::path, Stamp>> files_;
  std::string error_;
};

}  // namespace app
