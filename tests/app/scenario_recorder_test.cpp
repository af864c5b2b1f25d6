// A run driven through the input injector, recorded, then replayed by the scenario runner:
// the replay's trace is the live run's, byte for byte. And recordings that cannot be used
// are refused whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ads/channel_test_mode.h"
#include "app/commands.h"
#include "app/input_injector.h"
#include "app/scenario_context.h"
#include "app/scenario_recorder.h"
#include "app/scenario_runner.h"
#include "app/trace_file.h"
#include "engine/runtime/log.h"
#include "sdk/sdk_scenario.h"

namespace scenario_recorder_test {

namespace fs = std::filesystem;
using nlohmann::json;

// GP_SOURCE_DIR has to expand to a string literal, since the two literals are joined at compile
// time. The live session and the replay both load from this folder, so a difference between their
// traces cannot come from different assets.
const char* kAssets = GP_SOURCE_DIR "/assets";

// Binary mode keeps the bytes as written, which the byte-for-byte comparison of traces relies on.
// A file that cannot be opened gives an empty string, not an error.
std::string ReadText(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The process id keeps test processes running side by side out of each other's folder. Tests
// within one process share the path, so TearDown has to empty it before the next SetUp.
class Recording : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    dir = fs::temp_directory_path() / ("gp_record_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

// The live run plays as the window does: inputs arrive between frames, several in one frame,
// a drag on level 1, the level keys, a host message, and a release after the last frame.
TEST_F(Recording, ARecordedRunReplaysToTheSameTrace) {
  app::SessionOptions so;
  so.assetsRoot = kAssets;
  so.seed = 41;
  so.screenWidth = 600;
  so.screenHeight = 1000;
  std::string err;
  app::TraceFile trace;
  app::ScenarioRecorder recorder;
  ASSERT_TRUE(trace.Open(dir / "live.jsonl", err)) << err;
  ASSERT_TRUE(recorder.Open(dir / "run.json", err)) << err;
  {
    // The block ends the live session before the replay builds its own.
    app::GameSession live(so);
    // Set before Begin, so that they belong to the starting state the recording carries; both are
    // looked for under "prefs" below.
    live.engine().prefs().SetInt("COINS", 12);
    live.engine().prefs().SetString("NOTE", "stored");
    ASSERT_TRUE(SdkScenario::Configure(ChannelTestMode::WithDefaults(json::object()), err)) << err;
    // Begin and Attach come before Start, so what happens during the start is not lost to the
    // recording or the trace.
    recorder.Begin(live, json::object());
    trace.Attach(live.engine());
    ASSERT_TRUE(live.Start(err)) << err;
    app::ScenarioContext ctx(live, 1.f / 60.f);
    ASSERT_TRUE(ctx.RunUntil([](const json& e) { return e["type"] == "scene" && e["index"] == 2; }, 10));
    ctx.RunFrames(20);
    app::InputInjector& in = app::InputInjector::Get();
    in.Pointer(engine::Vec2{200, 400}, {});
    in.KeyDown(engine::KeyCode::Mouse0);
    in.FingerDown(0, {200, 400});
    ctx.Frame();
    // Eight moves of (12.5, -3) go from (200, 400) to (300, 376), where the finger lifts. Frames
    // run only after moves 3 and 6, so moves 7 and 8 share the next frame with both releases.
    for (int i = 1; i <= 8; ++i) {
      in.Pointer(engine::Vec2{200.f + 12.5f * i, 400.f - 3.f * i}, {12.5f, -3.f});
      in.FingerMove(0, {200.f + 12.5f * i, 400.f - 3.f * i});
      if (i % 3 == 0) ctx.Frame();  // some frames take more than one report
    }
    in.FingerUp(0, engine::Vec2{300, 376});
    in.KeyUp(engine::KeyCode::Mouse0);
    ctx.RunFrames(90);
    in.KeyDown(engine::KeyCode::Space);
    in.Scroll(1, 0);
    ctx.Frame();
    in.KeyUp(engine::KeyCode::Space);
    ASSERT_TRUE(in.HostMessage({{"type", 99}, {"msg", "hello"}}, err)) << err;
    ASSERT_TRUE(in.LevelShortcut("restart", err)) << err;
    ctx.RunFrames(40);
    in.FingerDown(1, {10, 10});  // never reaches the game: the run ends first
    // With && a failing recorder stops the line there, and err still holds its message.
    ASSERT_TRUE(recorder.Finish(err) && trace.Finish(err)) << err;
  }
  EXPECT_FALSE(fs::exists(dir / "run.json.part"));

  json recorded = json::parse(ReadText(dir / "run.json"));
  EXPECT_EQ(recorded["seed"], 41);
  EXPECT_EQ(recorded["screen"], json::array({600, 1000}));
  EXPECT_EQ(recorded["prefs"], (json{{"COINS", 12}, {"NOTE", "stored"}}));
  EXPECT_TRUE(recorded.contains("local_time"));
  EXPECT_EQ(recorded["sdk"], "android");
  // The key release, host message and restart were handed over before the first of the last 40
  // frames, so the closing wait counts the frame they arrive in.
  EXPECT_EQ(recorded["steps"].back(), (json{{"do", "wait"}, {"frames", 40}}));
  // A step without a finger reads as 0, the finger of the drag, so only the late press of finger 1
  // can trip this.
  for (const json& s : recorded["steps"]) EXPECT_NE(s.value("finger", 0), 1) << "an input after the last frame";

  app::ScenarioRunner replay;
  replay.SetAssetsRoot(kAssets);
  ASSERT_TRUE(replay.LoadFile(dir / "run.json", err)) << err;
  std::ostringstream out;
  ASSERT_EQ(replay.Run(out, err), 0) << err;
  const std::string live = ReadText(dir / "live.jsonl");
  // Two traces could also match if the drag had done nothing, so a sound event has to be there
  // first.
  EXPECT_NE(live.find("\"type\":\"sound\""), std::string::npos) << "the drag threw nothing";
  EXPECT_EQ(out.str(), live);
}

// Truncated or garbled, a recording is refused whole before anything runs, naming the file;
// so is a recording path that cannot be written.
TEST_F(Recording, UnusableRecordingsAreRefusedWithAClearError) {
  const std::string whole = R"({"seed": 3, "steps": [
    {"do": "down", "at": [200, 400], "frame": 30},
    {"do": "up", "frame": 31},
    {"do": "wait", "frames": 5}
  ]})";
  struct Case {
    std::string text;
    const char* error;
  };
  // Dropping just the last character leaves the steps complete and only the outer brace open; even
  // that must be refused, not run as far as it goes.
  const Case cases[] = {
      {whole.substr(0, whole.size() / 2), "malformed JSON"},
      {whole.substr(0, whole.size() - 1), "malformed JSON"},
      {"", "malformed JSON"},
      {R"({"steps": [{"do": "up", "frame": 31}, {"do": "down", "at": [1, 2], "frame": 30}]})", "comes before frame 31"},
      {R"({"steps": [{"do": "down", "at": [1, 2], "frame": "soon"}]})", "\"frame\" must be a frame number"},
  };
  for (const Case& c : cases) {
    fs::path f = dir / "bad.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // RunSim reads it.
    std::ofstream(f, std::ios::trunc) << c.text;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::RunSim({"--assets", kAssets, f.string()}), 2) << c.text;
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "a refused recording ran: " << c.text;
    EXPECT_NE(said.find(f.string()), std::string::npos) << said;
    EXPECT_NE(said.find(c.error), std::string::npos) << c.text << "\n  gave: " << said;
  }
  std::string err;
  app::ScenarioRecorder recorder;
  // Open is expected to fail on the missing parent folder, not to create it.
  EXPECT_FALSE(recorder.Open(dir / "no such folder" / "run.json", err));
  EXPECT_NE(err.find("cannot write the recording " + (dir / "no such folder" / "run.json").string()), std::string::npos)
      << err;
  app::TraceFile trace;
  // The path is the test folder itself, which cannot be opened as a file to write.
  EXPECT_FALSE(trace.Open(dir, err));
  EXPECT_NE(err.find("cannot write the trace"), std::string::npos) << err;
}

}  // namespace scenario_recorder_test
