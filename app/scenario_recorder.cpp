/*
 * Turns a live session into scenario text in three stages. Open creates the part file, Begin
 * copies settings and preferences into a JSON object and subscribes to the input injector, and
 * Finish drops late inputs, adds the closing wait, writes the text and renames the file. An open
 * output stream marks a recording that is not finished: without one Finish does nothing, and with
 * one the destructor deletes the part file. The engine must stay alive until Finish or the
 * destructor has removed the observer.
 */
#include "app/scenario_recorder.h"

#include <system_error>

#include "ads/channel_test_mode.h"
#include "app/input_injector.h"
#include "engine/runtime/application.h"
#include "engine/runtime/local_clock.h"
#include "engine/runtime/preferences.h"

namespace app {

namespace {

// By default dump throws on invalid UTF-8; the replace handler substitutes a replacement
// character, so one bad string cannot stop the recording from being written.
std::string RecordedJson(const nlohmann::json& v) { return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// One step on one line, its kind and frame first: {"do": "down", "frame": 185, "at": [200, 400]}.
std::string RecordedStepText(const nlohmann::json& step) {
  if (!step.is_object() || !step.contains("do")) return RecordedJson(step);
  std::string out = "{\"do\": " + RecordedJson(step["do"]);
  if (step.contains("frame")) out += ", \"frame\": " + RecordedJson(step["frame"]);
  for (auto& [k, v] : step.items()) {
    if (k == "do" || k == "frame") continue;
    std::string value = RecordedJson(v);
    if (v.is_array()) {  // a point reads as [x, y]
      value = "[";
      for (size_t i = 0; i < v.size(); ++i) value += (i ? ", " : "") + RecordedJson(v[i]);
      value += "]";
    }
    out += ", " + RecordedJson(nlohmann::json(k)) + ": " + value;
  }
  return out + "}";
}

}  // namespace

ScenarioRecorder::~ScenarioRecorder() {
  // The callback captures this, so it must not outlive the recorder. After Finish both fields are
  // cleared and nothing is left to remove.
  if (engine_ && observer_) engine_->Service<InputInjector>().RemoveObserver(observer_);
  if (out_.is_open()) {
    // Closed before the removal, since Windows may refuse to delete an open file.
    out_.close();
    std::error_code ec;
    std::filesystem::remove(part_, ec);
  }
}

bool ScenarioRecorder::Open(const std::filesystem::path& file, std::string& err) {
  file_ = file;
  part_ = file;
  // Appended to the whole name, so run.json becomes run.json.part in the same folder and the later
  // rename stays within one file system.
  part_ += ".part";
  out_.open(part_, std::ios::binary | std::ios::trunc);
  if (!out_) {
    err = "cannot write the recording " + file.string() + " (" + part_.string() + " cannot be created)";
    return false;
  }
  return true;
}

void ScenarioRecorder::Begin(GameSession& session, nlohmann::json given) {
  engine::Engine& e = session.engine();
  const SessionOptions& so = session.options();
  engine_ = &e;
  scenario_ = ChannelTestMode::WithDefaults(given.is_object() ? given : nlohmann::json::object());
  for (const char* k : {"steps", "prefs", "name", "notes"}) scenario_.erase(k);
  scenario_["name"] = "window run";
  scenario_["notes"] = "recorded by grapple play --record; grapple sim replays it";
  scenario_["seed"] = so.seed;
  scenario_["screen"] = {so.screenWidth, so.screenHeight};
  scenario_["platform"] = engine::PlatformName(so.platform);
  if (!so.startSceneName.empty()) scenario_["start_scene"] = so.startSceneName;
  else scenario_["start_scene"] = so.startScene;
  if (!scenario_.contains("local_time")) {
    engine::LocalClock& clock = e.Service<engine::LocalClock>();
    scenario_["local_time"] = clock.Now().Format();
    // The clock is set from the formatted text, so whatever the format leaves out is lost here
    // just as it is in a replay that reads the same text.
    clock.Set(scenario_["local_time"].get<std::string>());
  }
  nlohmann::json prefs = nlohmann::json::object();
  for (auto& [k, v] : e.prefs().ints()) prefs[k] = v;
  for (auto& [k, v] : e.prefs().strings()) prefs[k] = v;
  scenario_["prefs"] = prefs;
  scenario_["steps"] = nlohmann::json::array();
  observer_ = e.Service<InputInjector>().AddObserver([this](const nlohmann::json& step) {
    nlohmann::json s = step;
    // Made now, the input is taken by the next frame.
    s["frame"] = engine_->time().frameCount + 1;
    scenario_["steps"].push_back(std::move(s));
  });
}

bool ScenarioRecorder::Finish(std::string& err) {
  if (!out_.is_open()) return true;
  if (engine_ && observer_) engine_->Service<InputInjector>().RemoveObserver(observer_);
  observer_ = 0;
  const long end = engine_ ? engine_->time().frameCount : 0;
  nlohmann::json& steps = scenario_["steps"];
  nlohmann::json kept = nlohmann::json::array();
  for (auto& s : steps)
    if (s["frame"].get<long>() <= end) kept.push_back(s);
  steps = kept;
  // Replaying the last input leaves the run just before that input's frame.
  const long at = steps.empty() ? 0 : steps.back()["frame"].get<long>() - 1;
  // With the last input at frame 185 and the run ending at frame 200, at is 184 and the wait is 16
  // frames, 185 to 200.
  if (end > at) steps.push_back({{"do", "wait"}, {"frames", end - at}});
  engine_ = nullptr;
  out_ << Text(scenario_);
  out_.close();
  // Tested after close, because buffered text may be written out only then.
  if (out_.fail()) {
    err = "cannot write the recording " + part_.string();
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(part_, file_, ec);
  if (ec) {
    err = "cannot move the recording " + part_.string() + " to " + file_.string() + ": " + ec.message();
    return false;
  }
  return true;
}

std::string ScenarioRecorder::Text(const nlohmann::json& scenario) {
  std::string out = "{\n";
  bool first = true;
  auto key = [&](const std::string& k, const std::string& value) {
    out += (first ? "  " : ",\n  ") + nlohmann::json(k).dump() + ": " + value;
    first = false;
  };
  for (const char* k : {"name", "notes"})
    if (scenario.contains(k)) key(k, RecordedJson(scenario[k]));
  for (auto& [k, v] : scenario.items())
    if (k != "name" && k != "notes" && k != "steps") key(k, RecordedJson(v));
  std::string steps = "[";
  // value returns a copy, which the const reference keeps alive to the end of the function.
  const nlohmann::json& list = scenario.value("steps", nlohmann::json::array());
  for (size_t i = 0; i < list.size(); ++i) steps += (i ? ",\n    " : "\n    ") + RecordedStepText(list[i]);
  steps += list.empty() ? "]" : "\n  ]";
  key("steps", steps);
  return out + "\n}\n";
}

}  // namespace app
