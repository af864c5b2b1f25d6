/*
 * Turns calls from outside into engine input and matching JSON scenario steps. The input methods
 * act first and tell second, so one that fails returns before Tell and leaves no step behind.
 * Finger calls share the fingers_ map, which a press or move fills and a release empties. Clicks
 * made by the pointer take another path: a trace listener picks them up and sends them through the
 * same Tell.
 */
#include "app/input_injector.h"

#include "engine/input/input.h"
#include "engine/input/touch.h"
#include "engine/ui/ui.h"
#include "game/level/level_manager.h"
#include "sdk/sdk_scenario.h"

namespace app {

namespace {

nlohmann::json PointJson(engine::Vec2 p) { return nlohmann::json::array({p.x, p.y}); }

nlohmann::json FingerStep(const char* kind, int finger) {
  nlohmann::json s = {{"do", kind}};
  // Finger 0 is written without the key: finger 2 gives {"do": "move", "finger": 2}, finger 0 just
  // {"do": "move"} before its position.
  if (finger != 0) s["finger"] = finger;
  return s;
}

// A step that puts the finger at `p`, under `key` ("at" for a press, "to" for a move).
nlohmann::json FingerStep(const char* kind, int finger, const char* key, engine::Vec2 p) {
  nlohmann::json s = FingerStep(kind, finger);
  s[key] = PointJson(p);
  return s;
}

}  // namespace

InputInjector& InputInjector::Get() { return engine::Engine::Current().Service<InputInjector>(); }

void InputInjector::FingerDown(int finger, engine::Vec2 at) {
  engine::Touch::Down(finger, at);
  fingers_[finger] = at;
  Tell(FingerStep("down", finger, "at", at));
}

void InputInjector::FingerMove(int finger, engine::Vec2 to) {
  engine::Touch::Move(finger, to);
  fingers_[finger] = to;
  Tell(FingerStep("move", finger, "to", to));
}

void InputInjector::FingerUp(int finger, std::optional<engine::Vec2> at) {
  auto it = fingers_.find(finger);
  // A given position wins, then the last one kept for this finger, then the origin for a finger
  // that was not down.
  engine::Vec2 p = at ? *at : it != fingers_.end() ? it->second : engine::Vec2{};
  engine::Touch::Up(finger, p);
  if (it != fingers_.end()) fingers_.erase(it);
  nlohmann::json s = FingerStep("up", finger);
  if (at) s["at"] = PointJson(*at);
  Tell(s);
}

void InputInjector::KeyDown(engine::KeyCode key) {
  engine::Input::PressKey(key);
  Tell({{"do", "key_down"}, {"key", engine::KeyName(key)}});
}

void InputInjector::KeyUp(engine::KeyCode key) {
  engine::Input::ReleaseKey(key);
  Tell({{"do", "key_up"}, {"key", engine::KeyName(key)}});
}

void InputInjector::Pointer(std::optional<engine::Vec2> at, engine::Vec2 by) {
  nlohmann::json s = {{"do", "pointer"}};
  if (at) {
    engine::Input::SetMousePosition(*at);
    s["at"] = PointJson(*at);
  }
  if (!(by == engine::Vec2{})) {
    engine::Input::MoveMouse(by);
    s["by"] = PointJson(by);
  }
  // A call with no position and a zero motion leaves just "do" in the step, so nothing is told.
  if (s.size() > 1) Tell(s);
}

void InputInjector::Scroll(float notches, float horizontalNotches) {
  engine::Input::Scroll(notches, horizontalNotches);
  nlohmann::json s = {{"do", "scroll"}, {"y", notches}};
  if (horizontalNotches != 0) s["x"] = horizontalNotches;
  Tell(s);
}

bool InputInjector::Click(const std::string& object, std::string& err) {
  if (!engine::UI::ClickByName(object, err)) return false;
  Tell({{"do", "click"}, {"object", object}});
  return true;
}

bool InputInjector::HostMessage(const nlohmann::json& message, std::string& err) {
  nlohmann::json s = message;
  // The copy loses its "frame" and has "do" set whatever the caller wrote there; this same form is
  // both sent and told.
  s.erase("frame");
  s["do"] = "host_message";
  if (!SdkScenario::SendHostMessage(s, err)) return false;
  Tell(s);
  return true;
}

bool InputInjector::LevelShortcut(const std::string& go, std::string& err) {
  LevelManager* lm = LevelManager::Instance();
  if (!lm) {
    err = "no level is running";
    return false;
  }
  if (go == "next") lm->NextLevel();
  else lm->RestartLevel();
  Tell({{"do", "level"}, {"go", go}});
  return true;
}

void InputInjector::WatchPointerClicks(bool on) {
  engine::Trace& trace = engine::Engine::Current().trace();
  // Dropping the old listener first means a second call with true does not leave one behind whose
  // id is lost; 0 means no listener.
  if (clickListener_) trace.RemoveListener(clickListener_);
  clickListener_ = 0;
  if (!on) return;
  clickSeen_ = false;
  // Only the first: a click's own handlers may click further buttons, which replay by themselves.
  clickListener_ = trace.AddListener([this](const nlohmann::json& e) {
    if (clickSeen_ || e.value("type", "") != "click" || !e.contains("object")) return;
    // Set before telling, so that clicks traced while the observers run are already ignored.
    clickSeen_ = true;
    Tell({{"do", "click"}, {"object", e["object"]}});
  });
}

std::optional<engine::Vec2> InputInjector::fingerAt(int finger) const {
  auto it = fingers_.find(finger);
  if (it == fingers_.end()) return std::nullopt;
  return it->second;
}

int InputInjector::AddObserver(Observer o) {
  observers_.emplace_back(nextId_, std::move(o));
  return nextId_++;
}

void InputInjector::RemoveObserver(int id) {
  std::erase_if(observers_, [id](const auto& p) { return p.first == id; });
}

void InputInjector::Tell(const nlohmann::json& step) {
  // A snapshot: an observer may remove itself.
  auto observers = observers_;
  // Since the copy is walked, an observer that another one removes during this round can still get
  // this step.
  for (auto& [id, o] : observers) o(step);
}

}  // namespace app
