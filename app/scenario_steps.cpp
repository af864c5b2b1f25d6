// The runner's own step kinds: waiting, waiting for a trace event, fingers, keys, the pointer,
// the wheel and button clicks. Every input goes through the InputInjector, as the window's
// does; each is followed by one frame so its event has been handled when the next step
// begins, unless the step names the "frame" its input arrives in.
#include <cmath>
#include <optional>

#include "app/scenario_context.h"
#include "app/scenario_fields.h"
#include "app/scenario_registry.h"
#include "app/input_injector.h"
#include "engine/input/input.h"
#include "engine/input/key_code.h"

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
  InputInjector& in = InputInjector::Get();
  engine::Vec2 from = in.fingerAt(finger).value_or(to);
  for (int i = 1; i <= frames; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(frames);
    in.FingerMove(finger, i == frames ? to : from + (to - from) * t);
    ctx.Frame();
  }
}

bool CheckKeyName(const nlohmann::json& j, std::string& err) {
  std::string name;
  engine::KeyCode k;
  if (!fields::OnlyKeys(j, {"key"}, err) || !fields::String(j, "key", name, err)) return false;
  if (!engine::ParseKeyCode(name, k)) {
    err = "unknown key '" + name + "'";
    return false;
  }
  return true;
}

engine::KeyCode KeyOf(const nlohmann::json& j) {
  engine::KeyCode k = engine::KeyCode::None;
  engine::ParseKeyCode(j["key"].get<std::string>(), k);
  return k;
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
    InputInjector::Get().FingerDown(FingerOf(j), p);
    ctx.AfterInput(j);
    return true;
  };
  s.atFrame = true;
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
    InputInjector& in = InputInjector::Get();
    if (!in.fingerIsDown(FingerOf(j))) {
      err = "finger " + std::to_string(FingerOf(j)) + " is not down";
      return false;
    }
    if (j.contains("frame")) in.FingerMove(FingerOf(j), p);
    else MoveFinger(ctx, FingerOf(j), p, j.value("frames", 1));
    return true;
  };
  s.atFrame = true;
  return s;
}

ScenarioStep Up() {
  ScenarioStep s;
  s.check = [](const nlohmann::json& j, std::string& err) {
    engine::Vec2 p;
    return fields::OnlyKeys(j, {"finger", "at"}, err) && CheckFinger(j, err) && fields::Point(j, "at", p, err, false);
  };
  // Without "at" the finger goes up where it last was.
  s.run = [](const nlohmann::json& j, ScenarioContext& ctx, std::string& err) {
    InputInjector& in = InputInjector::Get();
    if (!in.fingerIsDown(FingerOf(j))) {
      err = "finger " + std::to_string(FingerOf(j)) + " is not down";
      return false;
    }
    std::optional<engine::Vec2> at;
    if (j.contains("at")) {
      engine::Vec2 p;
      fields::Point(j, "at", p, err);
      at = p;
    }
    in.FingerUp(FingerOf(j), at);
    ctx.AfterInput(j);
    return true;
  };
  s.atFrame = true;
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
    InputInjector& in = InputInjector::Get();
    if (in.fingerIsDown(finger)) {
      err = "finger " + std::to_string(finger) + " is already down";
      return false;
    }
    engine::Vec2 from, to;
    fields::Point(j, "from", from, err);
    fields::Point(j, "to", to, err);
    in.FingerDown(finger, from);
    ctx.Frame();
    MoveFinger(ctx, finger, to, j.value("frames", 10));
    in.FingerUp(finger);
    ctx.Frame();
    return true;
  };
  return s;
}

// A key pressed and released ("key": the game sees it down and up in the next frame), or going
// down or up alone (held keys, as a recorded run has them).
ScenarioStep KeyStep(bool press, bool release) {
  ScenarioStep s;
  s.check = CheckKeyName;
  s.run = [press, release](const nlohmann::json& j, ScenarioContext& ctx, std::string&) {
    if (press) InputInjector::Get().KeyDown(KeyOf(j));
    if (release) InputInjector::Get().KeyUp(KeyOf(j));
    ctx.AfterInput(j);
    return true;
  };
  s.atFrame = true;
  return s;
}

// {"do": "pointer", "at": [x, y], "by": [dx, dy]}: the mouse pointer moved to "at" and by
// "by" (relative motion, which a locked pointer still reports).
ScenarioStep PointerStep() {
  ScenarioStep s;
  s.check = [](const nlohmann::json& j, std::string& err) {
    engine::Vec2 p;
    if (!fields::OnlyKeys(j, {"at", "by"}, err) || !fields::Point(j, "at", p, err, false) ||
        !fields::Point(j, "by", p, err, false))
      return false;
    if (!j.contains("at") && !j.contains("by")) {
      err = "give 'at', 'by' or both";
      return false;
    }
    return true;
  };
  s.run = [](const nlohmann::json& j, ScenarioContext& ctx, std::string& err) {
    std::optional<engine::Vec2> at;
    engine::Vec2 p, by;
    if (j.contains("at") && fields::Point(j, "at", p, err)) at = p;
    if (j.contains("by")) fields::Point(j, "by", by, err);
    InputInjector::Get().Pointer(at, by);
    ctx.AfterInput(j);
    return true;
  };
  s.atFrame = true;
  return s;
}

// {"do": "scroll", "y": 1, "x": 0}: wheel notches (positive y: away from the user).
ScenarioStep ScrollStep() {
  ScenarioStep s;
  s.check = [](const nlohmann::json& j, std::string& err) {
    double v = 0;
    return fields::OnlyKeys(j, {"x", "y"}, err) && fields::Number(j, "y", v, -1000, 1000, err, false) &&
           fields::Number(j, "x", v, -1000, 1000, err, false);
  };
  s.run = [](const nlohmann::json& j, ScenarioContext& ctx, std::string&) {
    InputInjector::Get().Scroll(j.value("y", 0.f), j.value("x", 0.f));
    ctx.AfterInput(j);
    return true;
  };
  s.atFrame = true;
  return s;
}

ScenarioStep Click() {
  ScenarioStep s;
  s.check = [](const nlohmann::json& j, std::string& err) {
    std::string name;
    return fields::OnlyKeys(j, {"object"}, err) && fields::String(j, "object", name, err);
  };
  s.run = [](const nlohmann::json& j, ScenarioContext& ctx, std::string& err) {
    if (!InputInjector::Get().Click(j["object"].get<std::string>(), err)) return false;
    ctx.AfterInput(j);
    return true;
  };
  s.atFrame = true;
  return s;
}

// {"do": "level", "go": "restart" | "next"}: the desktop's R and N keys.
ScenarioStep Level() {
  ScenarioStep s;
  s.check = [](const nlohmann::json& j, std::string& err) {
    std::string go;
    if (!fields::OnlyKeys(j, {"go"}, err) || !fields::String(j, "go", go, err)) return false;
    if (go == "restart" || go == "next") return true;
    err = "'go' must be \"restart\" or \"next\"";
    return false;
  };
  s.run = [](const nlohmann::json& j, ScenarioContext& ctx, std::string& err) {
    if (!InputInjector::Get().LevelShortcut(j["go"].get<std::string>(), err)) return false;
    ctx.AfterInput(j);
    return true;
  };
  s.atFrame = true;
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
  r.AddStep("key", KeyStep(true, true));
  r.AddStep("key_down", KeyStep(true, false));
  r.AddStep("key_up", KeyStep(false, true));
  r.AddStep("pointer", PointerStep());
  r.AddStep("scroll", ScrollStep());
  r.AddStep("click", Click());
  r.AddStep("level", Level());
  return true;
}();

}  // namespace

}  // namespace app
