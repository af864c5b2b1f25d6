/*
 * Loads and checks a whole scenario, then plays it in a session made for that run. Load adds the
 * test-mode defaults and passes each top-level key to its registered entry or to LoadCoreKey, then
 * LoadSteps checks the steps; the results collect in the runner's members. Run stores the
 * preferences, applies the setup keys, starts the session, runs the steps in order and closes with
 * a summary event. Setup keys and steps accumulate across Load calls, so each scenario needs its
 * own runner.
 */
#include "app/scenario_runner.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "ads/channel_test_mode.h"
#include "app/scenario_context.h"
#include "app/scenario_fields.h"
#include "engine/runtime/log.h"
#include "engine/runtime/json_reader.h"
#include "engine/runtime/trace_writer.h"
#include "game/level/level_manager.h"

namespace app {

namespace {

// Small enough for a 32-bit long, the type RunStep may read the frame into.
constexpr long long kMaxFrame = 100'000'000;

// Tells the runner's hook when the first frame has ended; does nothing else in the frame.
class FirstFrameWatch : public engine::EngineService {
 public:
  std::function<void()> hook;
  void EndOfFrame() override {
    if (!hook) return;
    // Moved out and cleared before the call, so the hook runs once, and a new hook set from inside
    // it is kept for a later frame.
    auto h = std::move(hook);
    hook = nullptr;
    h();
  }
};

std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (auto& x : v) s += (s.empty() ? "" : ", ") + x;
  return s;
}

}  // namespace

bool ScenarioRunner::LoadFile(const std::filesystem::path& file, std::string& err, const nlohmann::json& overrides) {
  nlohmann::json j;
  if (!engine::JsonReader::ReadFile(file, file.string(), j, err)) return false;
  // An override replaces the whole top-level value; nothing is merged below that level. A file
  // that holds no object is left as it is for Load to deal with.
  if (j.is_object())
    for (auto& [k, v] : overrides.items()) j[k] = v;
  if (!Load(j, err)) {
    err = file.string() + ": " + err;
    return false;
  }
  return true;
}

bool ScenarioRunner::Load(const nlohmann::json& input, std::string& err) {
  // Without a device the channel SDK runs in its test mode unless the scenario says otherwise.
  const nlohmann::json scenario = ChannelTestMode::WithDefaults(input);
  if (!scenario.is_object()) {
    err = "a scenario is a JSON object with \"steps\"";
    return false;
  }
  if (!scenario.contains("steps")) {
    err = "missing \"steps\"";
    return false;
  }
  const ScenarioRegistry& reg = ScenarioRegistry::Get();
  for (auto& [key, value] : scenario.items()) {
    if (key == "steps" || key == "name" || key == "notes") continue;
    // The registry is asked first, so a registered key would win over a core key of the same name.
    if (const ScenarioSetupKey* s = reg.FindSetupKey(key)) {
      if (s->check && !s->check(value, err)) {
        err = "\"" + key + "\": " + err;
        return false;
      }
      // The value is only checked at this point. Run applies it once there is a session to apply
      // it to.
      setup_.emplace_back(s, value);
      continue;
    }
    if (!LoadCoreKey(key, value, err)) return false;
  }
  return LoadSteps(scenario["steps"], err);
}

bool ScenarioRunner::LoadCoreKey(const std::string& key, const nlohmann::json& value, std::string& err) {
  // The field readers take an object and a key, so the bare value is wrapped again, as in
  // {"frame_time": 0.02}.
  nlohmann::json wrap = {{key, value}};
  if (key == "seed") {
    // The sign is tested only for values stored as signed. An unsigned 9223372036854775808 read as
    // long long would look negative, although it is a valid seed.
    if (!value.is_number_integer() || (!value.is_number_unsigned() && value.get<long long>() < 0)) {
      err = "\"seed\" must be a non-negative integer";
      return false;
    }
    options_.seed = value.get<uint64_t>();
    return true;
  }
  if (key == "screen") {
    // Compared as long long before the narrower read below: 4294967297 could otherwise turn into a
    // width of 1 and pass.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_number_integer() ||
        value[0].get<long long>() < 1 || value[1].get<long long>() < 1 || value[0].get<long long>() > 16384 ||
        value[1].get<long long>() > 16384) {
      err = "\"screen\" must be [width, height] in pixels, each 1 to 16384";
      return false;
    }
    options_.screenWidth = value[0].get<int>();
    options_.screenHeight = value[1].get<int>();
    return true;
  }
  if (key == "platform") {
    if (!value.is_string() || !engine::ParsePlatform(value.get<std::string>(), options_.platform)) {
      err = "\"platform\" must be \"desktop\", \"android\" or \"ios\"";
      return false;
    }
    return true;
  }
  if (key == "frame_time" || key == "physics_step") {
    double v = 0;
    // The lower bound keeps the frame time above zero; with zero, game time would stand still and
    // RunSeconds would never end.
    if (!fields::Number(wrap, key.c_str(), v, 0.0001, 1.0, err)) return false;
    (key == "frame_time" ? frameTime_ : options_.fixedDeltaTime) = static_cast<float>(v);
    return true;
  }
  if (key == "start_scene") {
    // A build index, or the name of a scene (a named scene outside the level range).
    if (value.is_string() && !value.get<std::string>().empty()) {
      options_.startSceneName = value.get<std::string>();
      return true;
    }
    // An empty string also ends up here and is refused as not being an integer.
    return fields::Int(wrap, "start_scene", options_.startScene, 0, 1000000, err);
  }
  if (key == "prefs") return LoadPrefs(value, err);
  // This list serves the error message alone. A core key added above has to be added here as well,
  // while registered keys follow by themselves.
  std::vector<std::string> known = {"seed", "screen", "platform", "frame_time", "physics_step", "start_scene",
                                    "prefs", "steps", "name", "notes"};
  for (auto& k : ScenarioRegistry::Get().SetupKeys()) known.push_back(k);
  err = "unknown key \"" + key + "\" (known: " + Join(known) + ")";
  return false;
}

bool ScenarioRunner::LoadPrefs(const nlohmann::json& prefs, std::string& err) {
  if (!prefs.is_object()) {
    err = "\"prefs\" must map keys to integers or strings";
    return false;
  }
  for (auto& [k, v] : prefs.items()) {
    // An unsigned value read as signed would wrap: 18446744073709551615 is not -1.
    bool isInt = v.is_number_integer() &&
                 (v.is_number_unsigned() ? v.get<unsigned long long>() <= INT32_MAX
                                         : v.get<long long>() >= INT32_MIN && v.get<long long>() <= INT32_MAX);
    // Booleans, fractions and nested values are refused along with integers beyond 32 bits,
    // because Run stores anything that is not a string through get<int>.
    if (!isInt && !v.is_string()) {
      err = "\"prefs\": \"" + k + "\" must be a 32-bit integer or a string";
      return false;
    }
  }
  // Stored after the loop, so a refused set leaves the earlier preferences untouched.
  prefs_ = prefs;
  return true;
}

bool ScenarioRunner::LoadSteps(const nlohmann::json& steps, std::string& err) {
  if (!steps.is_array()) {
    err = "\"steps\" must be a list";
    return false;
  }
  const ScenarioRegistry& reg = ScenarioRegistry::Get();
  // Frames may repeat but not go back: 10, 10, 12 passes, while 12, 10 is refused. A step without
  // a frame leaves this value alone.
  long long lastFrame = 0;
  for (size_t i = 0; i < steps.size(); ++i) {
    const auto& s = steps[i];
    std::string at = "step " + std::to_string(i + 1);
    if (!s.is_object() || !s.contains("do") || !s["do"].is_string()) {
      err = at + ": a step is {\"do\": \"<kind>\", ...}";
      return false;
    }
    std::string kind = s["do"].get<std::string>();
    const ScenarioStep* step = reg.FindStep(kind);
    if (!step) {
      err = at + ": unknown step \"" + kind + "\" (known: " + Join(reg.StepKinds()) + ")";
      return false;
    }
    if (s.contains("frame")) {
      // Input steps may name the frame their input arrives in, in the order of the run.
      const auto& f = s["frame"];
      if (!step->atFrame) {
        err = at + " (" + kind + "): this step takes no \"frame\"";
        return false;
      }
      if (!f.is_number_integer() || f.get<long long>() < 1 || f.get<long long>() > kMaxFrame) {
        err = at + " (" + kind + "): \"frame\" must be a frame number from 1 to " + std::to_string(kMaxFrame);
        return false;
      }
      if (s.contains("frames")) {
        err = at + " (" + kind + "): a step at a \"frame\" takes no \"frames\"";
        return false;
      }
      if (f.get<long long>() < lastFrame) {
        err = at + " (" + kind + "): frame " + f.dump() + " comes before frame " + std::to_string(lastFrame) +
              " of an earlier step";
        return false;
      }
      lastFrame = f.get<long long>();
    }
    // The check gets a copy without "frame", so a step kind need not allow for that field. The
    // original is what gets stored, since RunStep still needs the frame number.
    nlohmann::json fields = s;
    fields.erase("frame");
    if (step->check && !step->check(fields, err)) {
      err = at + " (" + kind + "): " + err;
      return false;
    }
    steps_.emplace_back(step, s);
  }
  return true;
}

// Confirms that the assets folder exists and that build.json lists the start scene, without
// creating a session.
bool ScenarioRunner::CheckAssets(std::string& err) const {
  std::filesystem::path root = options_.assetsRoot.empty() ? GameSession::DefaultAssetsRoot() : options_.assetsRoot;
  std::error_code ec;
  if (!std::filesystem::is_directory(root, ec)) {
    err = "assets folder " + root.string() + " does not exist";
    return false;
  }
  nlohmann::json build;
  if (!engine::JsonReader::ReadFile(root / "build.json", (root / "build.json").string(), build, err)) return false;
  // A missing or malformed list counts as zero scenes, so every index is then refused.
  size_t scenes = build.is_object() && build.contains("scenes") && build["scenes"].is_array() ? build["scenes"].size() : 0;
  // A scene name takes precedence over the index. It matches a whole entry or the entry's file
  // name without folder and extension, so "menu" finds "levels/menu.scene".
  if (!options_.startSceneName.empty()) {
    for (const char* list : {"scenes", "namedScenes"})
      if (build.is_object() && build.contains(list) && build[list].is_array())
        for (auto& s : build[list])
          if (s.is_string() && (s == options_.startSceneName ||
                                std::filesystem::path(s.get<std::string>()).stem() == options_.startSceneName))
            return true;
    err = "\"start_scene\": no scene named '" + options_.startSceneName + "' in " + (root / "build.json").string();
    return false;
  }
  // With 3 scenes the indices 0 to 2 pass. A negative index becomes a huge number in the cast and
  // is refused too.
  if (static_cast<size_t>(options_.startScene) >= scenes) {
    err = "\"start_scene\": " + std::to_string(options_.startScene) + " is not in the build list (" +
          std::to_string(scenes) + " scenes in " + (root / "build.json").string() + ")";
    return false;
  }
  return true;
}

int ScenarioRunner::Run(const Sink& sink, std::string& err) { return Run(sink, err, {}); }

int ScenarioRunner::Run(const Sink& sink, std::string& err, const std::function<void(ScenarioContext&)>& afterSteps) {
  GameSession session(options_);
  engine::Engine& e = session.engine();
  // Preferences go in before the setup keys and the start, so both find them in place.
  for (auto& [k, v] : prefs_.items()) {
    if (v.is_string()) e.prefs().SetString(k, v.get<std::string>());
    else e.prefs().SetInt(k, v.get<int>());
  }
  // A failure here returns before the listener is added, so the sink gets no summary and summary_
  // keeps its earlier value.
  for (auto& [s, value] : setup_)
    if (s->apply && !s->apply(value, session, err)) return 1;
  // Assigned as a copy: the watch empties its own hook, while firstFrame_ remains for another Run.
  if (firstFrame_) e.Service<FirstFrameWatch>().hook = firstFrame_;
  // Added before Start, so the sink also receives events emitted while the session starts.
  int listener = e.trace().AddListener(sink);
  int status = 0;
  if (!session.Start(err)) {
    status = 1;
  } else {
    ScenarioContext ctx(session, frameTime_);
    for (size_t i = 0; i < steps_.size(); ++i) {
      const auto& [step, json] = steps_[i];
      // The first failing step ends the run. Its number counts from 1, as in the loading errors.
      if (!ctx.RunStep(*step, json, err)) {
        err = "step " + std::to_string(i + 1) + " (" + json["do"].get<std::string>() + "): " + err;
        engine::Log::Error(err);
        status = 1;
        break;
      }
    }
    // Runs only after all steps have succeeded, while the session is still alive for the callback
    // to inspect.
    if (status == 0 && afterSteps) afterSteps(ctx);
  }
  // Taken on failure too, including a failed start, and then carries the error text.
  summary_ = Summary(e);
  if (status != 0) summary_["error"] = err;
  e.trace().Emit("summary", [&](nlohmann::json& j) {
    for (auto& [k, v] : summary_.items()) j[k] = v;
  });
  // Removed after the summary is emitted, so that event still reaches the sink.
  e.trace().RemoveListener(listener);
  return status;
}

// Writes one event per line as it arrives, so the output of a run that breaks off still holds the
// events before that point, as far as the stream was flushed.
int ScenarioRunner::Run(std::ostream& out, std::string& err) {
  return Run([&out](const nlohmann::json& ev) { out << Line(ev) << '\n'; }, err);
}

nlohmann::json ScenarioRunner::Summary(engine::Engine& e) {
  nlohmann::json j;
  j["frames"] = e.time().frameCount;
  // Rounded to four decimals: 12.345678 becomes 123456.78, then 123457, then 12.3457.
  j["time"] = std::round(e.time().time * 10000.0) / 10000.0;
  j["scene"] = e.activeScene().name;
  j["sceneIndex"] = e.activeScene().buildIndex;
  // Without a level manager, as when the start failed or the scene has none, both level numbers
  // come from the stored preferences, with 1 as the fallback.
  bool managed = LevelManager::Instance() != nullptr;
  j["level"] = managed ? LevelManager::Level() : e.prefs().GetInt(LevelManager::SAVED_LEVEL, 1);
  j["displayedLevel"] = managed ? LevelManager::Instance()->displayedLevel
                                : e.prefs().GetInt(LevelManager::DISPLAYED_LEVEL, 1);
  return j;
}

std::string ScenarioRunner::Line(const nlohmann::json& event) { return engine::TraceWriter::Line(event); }

}  // namespace app
