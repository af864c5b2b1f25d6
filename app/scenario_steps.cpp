// The runner's own step kinds: waiting, waiting for a trace event, fingers, keys and button
// clicks. Fingers are injected through the touch package exactly as the desktop's mouse is,
// and each injected report is followed by one frame so its event has been handled when the
// next step begins.
#include <cmath>

#include "app/scenario_context.h"
#include "app/scenario_fields.h"
#include "app/scenario_registry.h"
#include "app/ui_click.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"
#include "engine/input/touch.h"

namespace app {

namespace {

constexpr int kMaxFrames = 10'000'000;
constexpr double kMaxSeconds = 100'000;

bool CheckFinger(const nlohmann::json& s, std::string& err) {
  int finger = 0;
  return fields::Int(s, "finger", finger, 0, 9, err, false);
}

int FingerOf(const nlohmann::json& s) { return s.value("finger", 0); }

// Moves a finger to `to` over `frames` frames, evenly.
void MoveFinger(ScenarioContext& ctx, int finger, engine::Vec2 to, int frames) {
  engine::Vec2 from = ctx.fingers()[finger];
  for (int i = 1; i <= frames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(frames);
    engine::Touch::Move(finger, from + (to - from) * t);
    ctx.Frame();
  }
  ctx.fingers()[finger] = to;
}

ScenarioStep Wait() {
  ScenarioStep s;
  s.check = [](const nlohmann::json& j, std::string& err) {
    int frames = 0;
    double seconds = 0;
    if (!fields::OnlyKeys(j, {"frames", "seconds"}, err)) return false;
    if (j.contains("frames") == j.contains("seconds")) {
      err = "give either 'frames' or 'seconds'";
      return false;
    }
    return fields::Int(j, "frames", frames, 0, kMaxFrames, err, false) &&
           fields::Number(j, "seconds", seconds, 0, kMaxSeconds, err, false);
  };
  s.run = [](const nlohmann::json& j, ScenarioContext& ctx, std::string&) {
    if (j.contains("frames")) ctx.RunFrames(j["frames"].get<int>());
    else ctx.RunSeconds(j["seconds"].get<double>());
    return true;
  };
  return s;
}

// {"do": "until", "event": {"type": "shown", "object": "WinPanel"}, "timeout": 10}:
// runs frames until an event carries every given field with the given value.
ScenarioStep Until() {
  ScenarioStep s;
  s.check = [](const nlohmann::json& j, std::string& err) {
    double timeout = 0;
    if (!fields::OnlyKeys(j, {"event", "timeout"}, err)) return false;
    if (!j.contains("event") || !j["event"].is_object() || j["event"].empty()) {
      err = "'event' must be an object of the fields to match, e.g. {\"type\": \"shown\"}";
      return false;
    }
    return fields::Number(j, "timeout", timeout, 0, kMaxSeconds, err);
  };
  s.run = [](const nlohmann::json& j, ScenarioContext& ctx, std::string& err) {
    const nlohmann::json& want = j["event"];
    auto match = [&want](const nlohmann::json& e) {
      for (auto& [k, v] : want.items())
        if (!e.contains(k) || e[k] != v) return false;
      return true;
    };
    if (ctx.RunUntil(match, j["timeout"].get<double>())) return true;
    err = "no event " + want.dump() + " within " + j["timeout"].dump() + " s";
    return false;
  };
  return s;
}

ScenarioStep Down() {
  ScenarioStep s;
  s.check = [](const nlohmann::json& j, std::string& err) {
    engine::Vec2 p;
    return fields::OnlyKeys(j, {"at", "finger"}, err) && fields::Point(j, "at", p, err) && CheckFinger(j, err);
  };
  s.run = [](const nlohmann::json& j, ScenarioContext& ctx, std::string&) {
    engine::Vec2 p;
    std::string unused;
    fields::Point(j, "at", p, unused);
    engine::Touch::Down(FingerOf(j), p);
    ctx.fingers()[FingerOf(j)] = p;
    ctx.Frame();
    return true;
  };
  return s;
}

ScenarioStep Move() {
  ScenarioStep s;
  s.check = [](const nlohmann::json& j, std::string& err) {
    engine::Vec2 p;
    int frames = 1;
    return fields::OnlyKeys(j, {"to", "frames", "finger"}, err) && fields::Point(j, "to", p, err) &&
           fields::Int(j, "frames", frames, 1, kMaxFrames, err, false) && CheckFinger(j, err);
  };
  s.run = [](const nlohmann::json& j, ScenarioContext& ctx, std::string& err) {
    engine::Vec2 p;
    fields::Point(j, "to", p, err);
    if (!ctx.fingers().count(FingerOf(j))) {
      err = "finger " + std::to_string(FingerOf(j)) + " is not down";
      return false;
    }
    MoveFinger(ctx, FingerOf(j), p, j.value("frames", 1));
    return true;
  };
  return s;
}

ScenarioStep Up() {
  ScenarioStep s;
  s.check = [](const nlohmann::json& j, std::string& err) {
    return fields::OnlyKeys(j, {"finger"}, err) && CheckFinger(j, err);
  };
  s.run = [](const nlohmann::json& j, ScenarioContext& ctx, std::string& err) {
    auto it = ctx.fingers().find(FingerOf(j));
    if (it == ctx.fingers().end()) {
      err = "finger " + std::to_string(FingerOf(j)) + " is not down";
      return false;
    }
    engine::Touch::Up(it->first, it->second);
    ctx.fingers().erase(it);
    ctx.Frame();
    return true;
  };
  return s;
}

// Down at 'from', moved to 'to' over 'frames' frames, then up: one aim and throw.
ScenarioStep Drag() {
  ScenarioStep s;
  s.check = [](const nlohmann::json& j, std::string& err) {
    engine::Vec2 p;
    int frames = 10;
    return fields::OnlyKeys(j, {"from", "to", "frames", "finger"}, err) && fields::Point(j, "from", p, err) &&
           fields::Point(j, "to", p, err) && fields::Int(j, "frames", frames, 1, kMaxFrames, err, false) &&
           CheckFinger(j, err);
  };
  s.run = [](const nlohmann::json& j, ScenarioContext& ctx, std::string& err) {
    int finger = FingerOf(j);
    if (ctx.fingers().count(finger)) {
      err = "finger " + std::to_string(finger) + " is already down";
      return false;
    }
    engine::Vec2 from, to;
    fields::Point(j, "from", from, err);
    fields::Point(j, "to", to, err);
    engine::Touch::Down(finger, from);
    ctx.fingers()[finger] = from;
    ctx.Frame();
    MoveFinger(ctx, finger, to, j.value("frames", 10));
    engine::Touch::Up(finger, to);
    ctx.fingers().erase(finger);
    ctx.Frame();
    return true;
  };
  return s;
}

// A key pressed and released: the game sees it down (and up) in the next frame.
ScenarioStep Key() {
  ScenarioStep s;
  s.check = [](const nlohmann::json& j, std::string& err) {
    std::string name;
    engine::KeyCode k;
    if (!fields::OnlyKeys(j, {"key"}, err) || !fields::String(j, "key", name, err)) return false;
    if (!engine::ParseKeyCode(name, k)) {
      err = "unknown key '" + name + "'";
      return false;
    }
    return true;
  };
  s.run = [](const nlohmann::json& j, ScenarioContext& ctx, std::string&) {
    engine::KeyCode k;
    engine::ParseKeyCode(j["key"].get<std::string>(), k);
    engine::Input::PressKey(k);
    engine::Input::ReleaseKey(k);
    ctx.Frame();
    return true;
  };
  return s;
}

ScenarioStep Click() {
  ScenarioStep s;
  s.check = [](const nlohmann::json& j, std::string& err) {
    std::string name;
    return fields::OnlyKeys(j, {"object"}, err) && fields::String(j, "object", name, err);
  };
  s.run = [](const nlohmann::json& j, ScenarioContext& ctx, std::string& err) {
    if (!ClickButton(ctx.engine(), j["object"].get<std::string>(), err)) return false;
    ctx.Frame();
    return true;
  };
  return s;
}

[[maybe_unused]] const bool registeredSteps = [] {
  ScenarioRegistry& r = ScenarioRegistry::Get();
  r.AddStep("wait", Wait());
  r.AddStep("until", Until());
  r.AddStep("down", Down());
  r.AddStep("move", Move());
  r.AddStep("up", Up());
  r.AddStep("drag", Drag());
  r.AddStep("key", Key());
  r.AddStep("click", Click());
  return true;
}();

}  // namespace

}  // namespace app
