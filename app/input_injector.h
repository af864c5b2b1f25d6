#pragma once
// The one way outside input reaches the game: scenario steps and the window's mouse, keys,
// buttons and ad overlays all inject through here, so a recorded input and a scenario step
// reach the game the same way.
// Guarantees: each call applies its input to the running engine (touch reports, keyboard and
// pointer state, a button's click, a host message) and then tells every observer the
// scenario step that makes the same input, so a recorder writes exactly what the game got.
// Finger positions are kept here, so a finger's release without a position goes up where it
// last was, whoever moved it.
// Assumes: one per engine (an engine service); calls come from the engine's thread between
// or before frames.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/input/key_code.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/math.h"

namespace app {

class InputInjector : public engine::EngineService {
 public:
  using Observer = std::function<void(const nlohmann::json& step)>;

  // The injector of the running engine.
  static InputInjector& Get();

  void FingerDown(int finger, engine::Vec2 at);
  void FingerMove(int finger, engine::Vec2 to);
  // Without `at`: where the finger last was.
  void FingerUp(int finger, std::optional<engine::Vec2> at = {});
  void KeyDown(engine::KeyCode key);
  void KeyUp(engine::KeyCode key);
  // The pointer moved to `at` (when given) and by `by` (relative motion, also when locked).
  void Pointer(std::optional<engine::Vec2> at, engine::Vec2 by);
  void Scroll(float notches, float horizontalNotches);
  // False with `err` when no button of that name could be tapped now.
  bool Click(const std::string& object, std::string& err);
  // A message from the host, in the scenario's "host_message" form.
  bool HostMessage(const nlohmann::json& message, std::string& err);
  // The desktop's level keys: "restart" the level or go on to the "next"; false with `err`
  // when no level is running.
  bool LevelShortcut(const std::string& go, std::string& err);
  // The window's pointer clicks a button itself (hover, press and release on it): while
  // this is on, the first click the trace reports is told to observers as a "click" step.
  void WatchPointerClicks(bool on);

  bool fingerIsDown(int finger) const { return fingers_.count(finger) != 0; }
  std::optional<engine::Vec2> fingerAt(int finger) const;

  int AddObserver(Observer o);
  void RemoveObserver(int id);

 private:
  void Tell(const nlohmann::json& step);

  std::map<int, engine::Vec2> fingers_;
  std::vector<std::pair<int, Observer>> observers_;
  int nextId_ = 1;
  int clickListener_ = 0;
  bool clickSeen_ = false;
};

}  // namespace app
