#pragma once
// Runs a scenario's steps on the window's own session, before the window's frames: the same
// file `grapple sim` takes, checked whole by the scenario runner before anything runs. The
// scenario's seed, platform, frame time, physics step, start scene, preferences and setup
// keys apply; its screen size becomes the window's (its finger positions are in those pixels)
// unless the command line chose one.
#include <string>

#include <nlohmann/json.hpp>

#include "app/game_session.h"

namespace desktop {

class ScenarioFeed {
 public:
  // False with `err` when the file is unreadable or the scenario is refused. `overrides`
  // replaces top-level keys (the command line's choices), as for `grapple sim`.
  bool Load(const std::string& file, std::string& err, const nlohmann::json& overrides = nlohmann::json::object());
  // The scenario's top-level keys other than its steps, name and notes.
  nlohmann::json settings() const;
  bool loaded() const { return loaded_; }

  // Applies the scenario's session settings onto `o`.
  void Configure(app::SessionOptions& o) const;
  // Preferences and setup keys, once the engine exists and before the game starts.
  bool Prepare(app::GameSession& session, std::string& err) const;
  // The steps, in order; false with `err` naming the failed step.
  bool RunSteps(app::GameSession& session, std::string& err) const;
  float frameTime() const { return frameTime_; }
  // The scenario's screen size; false when it names none.
  bool ScreenSize(int& width, int& height) const;

 private:
  nlohmann::json scenario_;
  float frameTime_ = 1.f / 60.f;
  bool loaded_ = false;
};

}  // namespace desktop
