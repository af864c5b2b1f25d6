// The scenario runner as a black box: scenarios in, trace events and exit status out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "app/commands.h"
#include "app/scenario_context.h"
#include "app/scenario_registry.h"
#include "app/scenario_runner.h"
#include "engine/input/input.h"
#include "engine/input/touch.h"
#include "engine/runtime/log.h"

namespace {

using nlohmann::json;

// An absolute or relative start folder for the tests does not matter as long as GP_SOURCE_DIR, a
// string literal joined here, leads to the source tree.
const char* kAssets = GP_SOURCE_DIR "/assets";

// The raw text is kept beside the parsed events because the determinism test compares text. The
// status starts at -1, so an outcome that was not filled in cannot pass for a successful 0.
struct Outcome {
  int status = -1;
  std::string err;
  std::vector<json> events;
  std::string text;

  // Returns copies in trace order, which lets tests check sequences. The events are const here, so
  // operator[] needs "type" to be present in every trace line.
  std::vector<json> OfType(const std::string& type) const {
    std::vector<json> out;
    for (auto& e : events)
      if (e["type"] == type) out.push_back(e);
    return out;
  }
  // Gives the time of the first match, or -1 when there is none, so a caller testing for more than
  // 0 also tests that the event happened. Events without an object count as having an empty name.
  double TimeOf(const std::string& type, const std::string& object) const {
    for (auto& e : events)
      if (e["type"] == type && e.value("object", "") == object) return e["t"].get<double>();
    return -1;
  }
};

// Loads and runs in a new runner, then splits the trace into events. A refused scenario is
// reported through EXPECT and does not stop the function, so this helper suits only scenarios that
// should load; refusals are tested on the runner directly.
Outcome RunScenario(const json& scenario) {
  engine::Log::SetStderr(false);
  Outcome r;
  app::ScenarioRunner runner;
  runner.SetAssetsRoot(kAssets);
  EXPECT_TRUE(runner.Load(scenario, r.err)) << r.err;
  std::ostringstream out;
  r.status = runner.Run(out, r.err);
  r.text = out.str();
  std::istringstream lines(r.text);
  // The trace holds one JSON value per line. A line that does not parse throws, which fails the
  // test.
  for (std::string line; std::getline(lines, line);) r.events.push_back(json::parse(line));
  return r;
}

// Parsed afresh on each call, so a test may change its copy, as the seed test does.
json WorkedExample() {
  std::ifstream in(std::string(kAssets) + "/scenarios/level1_win.json");
  return json::parse(in);
}

TEST(ScenarioRunner, WorkedExampleWinsLevelOneAndMovesOn) {
  Outcome r = RunScenario(WorkedExample());
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<int> scenes;
  // Index 3 is reached only by winning level 1 and pressing on; the summary below names the last
  // scene as level2.
  for (auto& e : r.OfType("scene")) scenes.push_back(e["index"].get<int>());
  EXPECT_EQ(scenes, (std::vector<int>{0, 1, 2, 3}));
  auto labels = r.OfType("label");
  ASSERT_GE(labels.size(), 2u);
  EXPECT_EQ(labels.front()["text"], "关卡 1");
  EXPECT_EQ(labels.back()["text"], "关卡 2");
  auto prefs = r.OfType("pref");
  // Exactly two preference writes are allowed, the displayed level before the level itself, so an
  // extra or repeated save fails here.
  ASSERT_EQ(prefs.size(), 2u);
  EXPECT_EQ(prefs[0]["key"], "DISPLAYED_LEVEL");
  EXPECT_EQ(prefs[1]["key"], "LEVEL");
  EXPECT_EQ(prefs[1]["value"], 2);
  double finish = r.TimeOf("shown", "Confetti"), panel = r.TimeOf("shown", "WinPanel");
  // Has to come before the subtraction: a missing Confetti reads as -1, and a panel shown at 2
  // seconds would then pass as a gap of 3.
  ASSERT_GT(finish, 0);
  EXPECT_NEAR(panel - finish, 3.0, 1e-3) << "the win panel exactly 3 seconds after the finish";
  EXPECT_GT(r.TimeOf("click", "NextButton"), 0);
  const json& summary = r.events.back();
  EXPECT_EQ(summary["type"], "summary");
  EXPECT_EQ(summary["scene"], "level2");
  EXPECT_EQ(summary["level"], 2);
  EXPECT_EQ(summary["displayedLevel"], 2);
  // The log level is looked up only for log events, thanks to the short-circuit; in the summary
  // "level" is a number with another meaning.
  for (auto& e : r.events) {
    EXPECT_TRUE(e.contains("frame") && e.contains("t")) << e.dump();
    EXPECT_FALSE(e["type"] == "log" && e["level"] == "error") << e.dump();
  }
}

TEST(ScenarioRunner, SameScenarioSameTrace) {
  json s = WorkedExample();
  s["seed"] = 99;
  // Both runs happen in the same process, so state left behind by the first would show up as a
  // difference in the second.
  EXPECT_EQ(RunScenario(s).text, RunScenario(s).text);
}

TEST(ScenarioRunner, FailingStepEndsTheRunWithASummary) {
  // Steps are counted from 1, so the click is step 2. The wait has run its 3 frames by then and
  // the failing click adds none, hence 3 in the summary.
  Outcome r = RunScenario({{"steps", {{{"do", "wait"}, {"frames", 3}}, {{"do", "click"}, {"object", "Nowhere"}}}}});
  // Status 1 means the scenario started and a step failed; the command test below expects 2 for
  // input refused beforehand.
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("step 2 (click): no active object named 'Nowhere'"), std::string::npos) << r.err;
  ASSERT_FALSE(r.events.empty());
  EXPECT_EQ(r.events.back()["type"], "summary");
  EXPECT_EQ(r.events.back()["frames"], 3);
  EXPECT_TRUE(r.events.back().contains("error"));
}

TEST(ScenarioRunner, BadScenariosAreRefusedWholeWithTheirReason) {
  struct Case {
    const char* scenario;
    const char* error;
  };
  // Every text here must be valid JSON, since json::parse would throw before Load saw it.
  // 18446744073709551615 is the largest unsigned 64-bit value: narrowed to 32 bits it would turn
  // into -1, so the range has to be checked on the wide value. Steps are numbered from 1 in the
  // messages.
  const Case cases[] = {
      {R"([1, 2])", "a scenario is a JSON object"},
      {R"({"seed": 1})", "missing \"steps\""},
      {R"({"steps": [], "sede": 1})", "unknown key \"sede\""},
      {R"({"steps": [], "seed": -4})", "\"seed\" must be a non-negative integer"},
      {R"({"steps": [], "screen": [540]})", "\"screen\" must be [width, height]"},
      {R"({"steps": [], "screen": [0, 960]})", "\"screen\" must be [width, height]"},
      {R"({"steps": [], "platform": "amiga"})", "\"platform\" must be"},
      {R"({"steps": [], "frame_time": 0})", "'frame_time' must be a number"},
      {R"({"steps": [], "prefs": {"LEVEL": 1.5}})", "\"LEVEL\" must be a 32-bit integer or a string"},
      {R"({"steps": [], "prefs": {"LEVEL": 18446744073709551615}})", "\"LEVEL\" must be a 32-bit integer or a string"},
      {R"({"steps": [], "start_scene": 18446744073709551615})", "'start_scene' must be an integer from 0"},
      {R"({"steps": [{"do": "down", "at": [1e300, 1e300]}]})", "'at' must be pixels within 1000000"},
      {R"({"steps": {}})", "\"steps\" must be a list"},
      {R"({"steps": [{"wait": 3}]})", "step 1: a step is {\"do\""},
      {R"({"steps": [{"do": "wait", "frames": 1}, {"do": "jump"}]})", "step 2: unknown step \"jump\""},
      {R"({"steps": [{"do": "wait"}]})", "step 1 (wait): give either 'frames' or 'seconds'"},
      {R"({"steps": [{"do": "wait", "frames": -1}]})", "'frames' must be an integer"},
      {R"({"steps": [{"do": "down", "at": [1, "x"]}]})", "'at' must be a screen point"},
      {R"({"steps": [{"do": "down", "at": [1, 2], "finger": 12}]})", "'finger' must be an integer from 0 to 9"},
      {R"({"steps": [{"do": "drag", "from": [1, 2], "to": [3, 4], "frame": 2}]})", "this step takes no \"frame\""},
      {R"({"steps": [{"do": "down", "at": [1, 2], "frame": 0}]})", "\"frame\" must be a frame number"},
      {R"({"steps": [{"do": "move", "to": [1, 2], "frames": 3, "frame": 4}]})", "takes no \"frames\""},
      {R"({"steps": [{"do": "key_down", "key": "a", "frame": 9}, {"do": "key_up", "key": "a", "frame": 8}]})",
       "step 2 (key_up): frame 8 comes before frame 9"},
      {R"({"steps": [{"do": "up", "at": [1, 2], "finger": 0, "frame": 3, "x": 1}]})", "unknown field 'x'"},
      {R"({"steps": [{"do": "pointer"}]})", "give 'at', 'by' or both"},
      {R"({"steps": [{"do": "key", "key": "hyper"}]})", "unknown key 'hyper'"},
      {R"({"steps": [{"do": "click"}]})", "missing 'object'"},
      {R"({"steps": [{"do": "until", "event": {}, "timeout": 1}]})", "'event' must be an object"},
      {R"({"steps": [{"do": "until", "event": {"type": "scene"}}]})", "missing 'timeout'"},
      {R"({"steps": [], "sdk": "symbian"})", "expected \"android\", \"hostless\" or \"ios\""},
      {R"({"steps": [], "local_time": "2024-10-09 14:05"})", "local_time: expected \"MM/dd/yyyy HH:mm:ss\""},
      {R"({"steps": [], "vexa_debug": 1})", "vexa_debug: expected true or false"},
  };
  for (const Case& c : cases) {
    // A new runner and an empty message for each case keep an earlier refusal from satisfying a
    // later check.
    app::ScenarioRunner runner;
    std::string err;
    EXPECT_FALSE(runner.Load(json::parse(c.scenario), err)) << c.scenario;
    // Only a fragment is matched, so the text around it may change without touching the table.
    EXPECT_NE(err.find(c.error), std::string::npos) << c.scenario << "\n  gave: " << err;
  }
}

TEST(ScenarioRunner, SimCommandExitStatus) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("gp_sim_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // Each temporary stream is closed at the end of its statement, so the files are complete before
  // the command reads them.
  std::ofstream(dir / "broken.json") << R"({"steps": [)";
  std::ofstream(dir / "bad.json") << R"({"steps": [{"do": "fly"}]})";
  // The form of this file is right; scene 99 can only be found wrong by comparing it with the
  // build list.
  std::ofstream(dir / "far.json") << R"({"start_scene": 99, "steps": [{"do": "wait", "frames": 1}]})";
  std::ofstream(dir / "ok.json") << R"({"steps": [{"do": "wait", "frames": 1}]})";
  // One capture spans all the refused calls, and the messages are searched for in the combined
  // text further down, so their order does not matter.
  testing::internal::CaptureStderr();
  // Refused before anything runs: no trace line reaches stdout.
  testing::internal::CaptureStdout();
  EXPECT_EQ(app::RunSim({"--assets", kAssets, (dir / "far.json").string()}), 2);
  EXPECT_EQ(app::RunSim({"--assets", "/nonexistent", (dir / "ok.json").string()}), 2);
  // Reading the captured text also ends the capture, which must happen before stdout is captured
  // again below, as GoogleTest allows one at a time.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(app::RunSim({(dir / "broken.json").string()}), 2);
  EXPECT_EQ(app::RunSim({(dir / "bad.json").string()}), 2);
  EXPECT_EQ(app::RunSim({(dir / "missing.json").string()}), 2);
  // No file at all and an unknown option give the same status as a bad file.
  EXPECT_EQ(app::RunSim({}), 2);
  EXPECT_EQ(app::RunSim({"--frobnicate", "x.json"}), 2);
  // The option feeds the same setting as the file's "start_scene", which is why the message
  // expected below names that key and not --scene.
  EXPECT_EQ(app::RunSim({"--assets", kAssets, "--scene", "nowhere", (dir / "ok.json").string()}), 2);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("\"start_scene\": no scene named 'nowhere'"), std::string::npos) << err;
  EXPECT_NE(err.find("malformed JSON at line 1"), std::string::npos) << err;
  EXPECT_NE(err.find("unknown step \"fly\""), std::string::npos) << err;
  EXPECT_NE(err.find("cannot read the file"), std::string::npos) << err;
  EXPECT_NE(err.find("\"start_scene\": 99 is not in the build list"), std::string::npos) << err;
  EXPECT_NE(err.find("assets folder /nonexistent does not exist"), std::string::npos) << err;
  // By name: the bootstrap scene, started directly.
  testing::internal::CaptureStdout();
  EXPECT_EQ(app::RunSim({"--assets", kAssets, "--scene", "bootstrap", (dir / "ok.json").string()}), 0);
  std::string trace = testing::internal::GetCapturedStdout();
  // The failure message shows only the first 400 characters of the trace.
  EXPECT_NE(trace.find(R"("name":"bootstrap")"), std::string::npos) << trace.substr(0, 400);
  fs::remove_all(dir);
}

// A command-line SDK choice replaces the file's; host-less runs start past the login gate.
TEST(ScenarioRunner, SdkChoiceFromTheCommandLine) {
  namespace fs = std::filesystem;
  fs::path file = fs::temp_directory_path() / ("gp_sdk_" + std::to_string(::getpid()) + ".json");
  // The file asks for android, so the hostless and ios passes succeed only if the override wins;
  // the android pass shows the unchanged behaviour.
  std::ofstream(file) << R"({"sdk": "android", "local_time": "10/09/2024 14:05:07", "vexa_debug": true,
                            "steps": [{"do": "wait", "frames": 2}]})";
  for (const char* sdk : {"android", "hostless", "ios"}) {
    engine::Log::SetStderr(false);
    app::ScenarioRunner runner;
    runner.SetAssetsRoot(kAssets);
    std::string err;
    // The third argument holds setup keys that replace those of the file for this load.
    ASSERT_TRUE(runner.LoadFile(file, err, {{"sdk", sdk}})) << err;
    std::ostringstream out;
    EXPECT_EQ(runner.Run(out, err), 0) << err;
    std::istringstream lines(out.str());
    std::string first;
    bool saysWhy = false;  // an iOS run without a device says why it cannot log in
    for (std::string line; std::getline(lines, line);) {
      json e = json::parse(line);
      // Only the first scene event counts; once the name is filled, later scene changes are
      // ignored.
      if (e["type"] == "scene" && first.empty()) first = e["name"];
      if (e["type"] == "log" && e["message"].get<std::string>().starts_with("the iOS SDK cannot log in here")) saysWhy = true;
    }
    // Without a host the first scene is bootstrap, while both other choices begin at startup.
    EXPECT_EQ(first, std::string(sdk) == "hostless" ? "bootstrap" : "startup") << sdk;
    EXPECT_EQ(saysWhy, std::string(sdk) == "ios") << sdk;
  }
  fs::remove(file);
}

// Other areas add their own keys and steps through the registry, and the runner picks them up.
TEST(ScenarioRunner, RegisteredSetupKeysAndStepsJoinTheRun) {
  int applied = 0;
  // A setup key has two functions: the first checks the value while the scenario loads, the second
  // applies it to the session.
  app::ScenarioRegistry::Get().AddSetupKey(
      "test_flag", {[](const json& v, std::string& err) {
                      if (v.is_boolean()) return true;
                      // Only the reason is given here; the message expected below shows the quoted
                      // key and a colon put in front of it.
                      err = "must be true or false";
                      return false;
                    },
                    [&applied](const json&, app::GameSession& s, std::string&) {
                      // Adds 1 only while the frame count is 0, so a total of 1 shows the key was
                      // applied once before the first frame. A later call would add nothing.
                      applied += s.engine().time().frameCount == 0;
                      return true;
                    }});
  // A null first function means the step has no check of its own. The second one receives the
  // step's JSON object, so it can read "n" directly.
  app::ScenarioRegistry::Get().AddStep(
      "test_mark", {nullptr, [](const json& j, app::ScenarioContext& ctx, std::string&) {
                      // The callback fills in the event's own fields; the test reads the 7 back
                      // from the trace to show that the step's field got through.
                      ctx.engine().trace().Emit("mark", [&](json& e) { e["n"] = j["n"]; });
                      return true;
                    }});
  std::string err;
  app::ScenarioRunner bad;
  // The value 3 is refused by Load, so the applying function is not reached and the count stays at
  // 0 for the real run.
  EXPECT_FALSE(bad.Load({{"test_flag", 3}, {"steps", json::array()}}, err));
  EXPECT_EQ(err, "\"test_flag\": must be true or false");
  Outcome r = RunScenario({{"test_flag", true}, {"steps", {{{"do", "test_mark"}, {"n", 7}}}}});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(applied, 1);
  ASSERT_EQ(r.OfType("mark").size(), 1u);
  EXPECT_EQ(r.OfType("mark")[0]["n"], 7);
}

// Reports, at the end of each frame, what the game saw of the space key and the fingers.
struct InputProbe : engine::EngineService {
  // The key queries answer for the current frame only, while the finger count lasts as long as a
  // finger is down. That is why a key shows up in a single frame and a touch in several.
  void EndOfFrame() override {
    engine::Engine& e = engine::Engine::Current();
    e.trace().Emit("probe", [](json& j) {
      j["down"] = engine::Input::GetKeyDown(engine::KeyCode::Space);
      j["up"] = engine::Input::GetKeyUp(engine::KeyCode::Space);
      j["fingers"] = engine::Touch::Get().fingerCount();
    });
  }
};

TEST(ScenarioRunner, InputStepsAtAFrameArriveInThatFrameAndShareIt) {
  // A scenario can only switch the probe on through a key, so this one adds the service to the
  // session's engine when it is applied.
  app::ScenarioRegistry::Get().AddSetupKey(
      "test_input_probe", {nullptr, [](const json&, app::GameSession& s, std::string&) {
                             s.engine().Service<InputProbe>();
                             return true;
                           }});
  // The key and finger presses both name frame 5 and must share it. The finger lifts at frame 9,
  // and the closing wait of 1 plays that frame.
  Outcome r = RunScenario({{"test_input_probe", true},
                           {"start_scene", 1},
                           {"steps",
                            {{{"do", "key_down"}, {"key", "space"}, {"frame", 5}},
                             {{"do", "down"}, {"at", {100, 200}}, {"frame", 5}},
                             {{"do", "key_up"}, {"key", "space"}, {"frame", 7}},
                             {{"do", "up"}, {"frame", 9}},
                             {{"do", "wait"}, {"frames", 1}}}}});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<long> down, up, touching;
  for (const json& p : r.OfType("probe")) {
    if (p["down"]) down.push_back(p["frame"]);
    if (p["up"]) up.push_back(p["frame"]);
    if (p["fingers"] > 0) touching.push_back(p["frame"]);
  }
  EXPECT_EQ(down, std::vector<long>{5});
  EXPECT_EQ(up, std::vector<long>{7});
  // The release is already in effect when frame 9 ends, so the probe last counts the finger in
  // frame 8.
  EXPECT_EQ(touching, (std::vector<long>{5, 6, 7, 8}));
  // A step with a frame runs the game up to that frame without playing it: 8 frames have passed
  // when the finger lifts, and the wait makes 9.
  EXPECT_EQ(r.events.back()["frames"], 9);

  // A frame the run has already passed cannot be honoured: the step fails, nothing is bent.
  Outcome late = RunScenario(
      {{"start_scene", 1}, {"steps", {{{"do", "wait"}, {"frames", 5}}, {{"do", "key"}, {"key", "a"}, {"frame", 3}}}}});
  // Loading cannot catch this, since only one step names a frame and there is no order to compare.
  // It fails while running, at frame 5, so the status is 1.
  EXPECT_EQ(late.status, 1);
  EXPECT_NE(late.err.find("step 2 (key): frame 3 has passed (the run is at frame 5)"), std::string::npos) << late.err;
}

// A host message that drops the host's pending replies of its type (a video closed early):
// the scripted login success never comes, the message sent in its place does.
TEST(ScenarioRunner, HostMessageCanDropTheHostsPendingRepliesOfItsType) {
  // The first step waits for the game's message with code 1 to go out, so a reply is pending when
  // the drop comes. The 2 seconds at the end give a reply that was not dropped time to appear.
  Outcome r = RunScenario({{"steps",
                            {{{"do", "until"}, {"event", {{"type", "host_out"}, {"code", 1}}}, {"timeout", 10}},
                             {{"do", "host_message"}, {"type", 2}, {"msg", "other"}, {"drop_pending", true}},
                             {{"do", "wait"}, {"seconds", 2}}}}});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> payloads;
  for (const json& e : r.OfType("host_in")) payloads.push_back(e["payload"]);
  // The list must hold just the one message. nlohmann's json writes keys in sorted order, so "msg"
  // comes before "type", and "drop_pending" is an instruction to the runner that must not reach
  // the payload.
  EXPECT_EQ(payloads, std::vector<std::string>{R"({"msg":"other","type":2})"});
}

}  // namespace
