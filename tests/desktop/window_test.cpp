// `grapple play` in a real window under a virtual X server: screenshots of the game, and
// clear failures. The expected picture is worked out from the same run replayed headless
// (same seed, steps and screen size), so the test follows the levels as they change.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/commands.h"
#include "app/desktop/ui_collector.h"
#include "engine/media/camera.h"
#include "engine/media/line_renderer.h"
#include "game/objects/fragged_object.h"
#include "game/objects/layered_fragged_gate.h"
#include "tests/desktop/window_shot.h"

namespace {

namespace fs = std::filesystem;
using window_test::Count;
using window_test::Diff;
using window_test::Picture;
using window_test::PixelsNear;
using window_test::PlayInWindow;
using window_test::PlayResult;

const char* kAim = GP_SOURCE_DIR "/tests/desktop/fixtures/aim_level1.json";
const char* kFinish = GP_SOURCE_DIR "/tests/desktop/fixtures/finish_level1.json";
const char* kWinPanel = GP_SOURCE_DIR "/tests/desktop/fixtures/win_panel_level1.json";
const char* kRewarded = GP_SOURCE_DIR "/assets/scenarios/rewarded_double_skip.json";

using WindowRun = window_test::WindowShot;

TEST_F(WindowRun, ScreenshotShowsLevelOneWithTheAimLineAndItsLabels) {
  Picture pic = Shot(kAim, "--frames 2");
  ASSERT_EQ(pic.width, 540);
  ASSERT_EQ(pic.height, 960);

  // The same run, headless: where the labels and the aim line are.
  app::GameSession* session = Replay(kAim, 2);
  ASSERT_TRUE(session);
  ASSERT_EQ(session->engine().activeScene().buildIndex, 2);

  // Not one flat colour: a scene with several objects in it.
  std::set<unsigned> colours;
  for (size_t i = 0; i < pic.rgb.size(); i += 3 * 7)
    colours.insert(pic.rgb[i] << 16 | pic.rgb[i + 1] << 8 | pic.rgb[i + 2]);
  EXPECT_GT(colours.size(), 20u);

  // Every label shown is drawn in its colour inside its rectangle, the level's among them.
  bool levelLabel = false;
  for (const desktop::UiItem& it : desktop::UiCollector::Collect(session->engine())) {
    if (it.kind != desktop::UiItem::Kind::Text || it.color.a < 0.5f) continue;
    levelLabel = levelLabel || it.text.find('1') != std::string::npos;
    EXPECT_GT(PixelsNear(pic, it.rect, it.color), 15) << "label '" << it.text << "' not drawn";
    if (it.outlineWidth > 0.25f && it.outlineColor.a > 0.5f) {
      EXPECT_GT(PixelsNear(pic, it.rect, it.outlineColor), 15) << "label '" << it.text << "' has no outline";
    }
  }
  EXPECT_TRUE(levelLabel) << "no label shows the level number";

  // The aim line: along its projected segments, the picture has the line's colour.
  const engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  int samples = 0, hits = 0, wide = 0;
  for (auto* line : session->engine().FindObjectsOfType<engine::LineRenderer>()) {
    if (line->positionCount() < 2) continue;
    auto pts = line->WorldPositions();
    for (size_t i = 0; i + 1 < pts.size(); ++i)
      for (float t = 0.1f; t < 0.95f; t += 0.1f) {
        engine::Vec3 s = cam->WorldToScreenPoint(engine::Lerp(pts[i], pts[i + 1], t));
        if (s.z <= 0 || s.x < 2 || s.y < 2 || s.x > 537 || s.y > 957) continue;
        ++samples;
        // The line is dotted: a point of the path is at most half a gap from a dot.
        const engine::Color c = engine::Color::Lerp(line->startColor, line->endColor, 0.5f);
        int bestRun = 0;
        for (int dy = -7; dy <= 7; ++dy) {
          int run = 0;
          for (int dx = -12; dx <= 12; ++dx) {
            const int x = static_cast<int>(s.x) + dx, y = 959 - static_cast<int>(s.y) + dy;
            if (!pic.contains(x, y)) continue;
            run = Diff(pic.at(x, y), c) < 90 ? run + 1 : 0;
            bestRun = std::max(bestRun, run);
          }
        }
        hits += bestRun > 0;
        // Thick enough to read on a phone: more than 3 pixels across.
        wide += bestRun > 3;
      }
  }
  ASSERT_GT(samples, 5) << "the scripted drag shows no aim line on screen";
  EXPECT_GT(hits, samples * 3 / 4) << hits << " of " << samples << " points of the aim line drawn";
  EXPECT_GT(wide, samples * 3 / 4) << wide << " of " << samples << " points of the aim line wider than 3 px";
}

// A gate level mid-way: the turret has shattered the front walls, the hit points count down
// on the standing front wall, the fragments fly, the coin counter sits beside the level label.
TEST_F(WindowRun, ScreenshotShowsAGateMidWayWithItsLabelAndAShatteredWall) {
  // The gate level's number follows the build list, so the scenario is written here.
  nlohmann::json build = nlohmann::json::parse(std::ifstream(GP_SOURCE_DIR "/assets/build.json"));
  int index = -1;
  for (size_t i = 0; i < build["scenes"].size(); ++i)
    if (build["scenes"][i] == "scenes/level13.json") index = static_cast<int>(i);
  ASSERT_GT(index, 1);
  fs::path scenario = fs::temp_directory_path() / ("gp_gate_" + std::to_string(getpid()) + ".json");
  std::ofstream(scenario) << nlohmann::json{
      {"seed", 1},
      {"prefs", {{"LEVEL", index - 1}, {"DISPLAYED_LEVEL", index - 1}, {"COINS", 40}}},
      {"steps", {{{"do", "until"}, {"event", {{"type", "scene"}, {"index", index}}}, {"timeout", 10}},
                 {{"do", "wait"}, {"seconds", 2.0}}}}};
  Picture pic = Shot(scenario.string(), "--frames 2");
  app::GameSession* session = Replay(scenario.string(), 2);
  fs::remove(scenario);
  ASSERT_TRUE(session);
  auto* gate = session->engine().FindObjectOfType<LayeredFraggedGate>();
  ASSERT_NE(gate, nullptr);
  ASSERT_GT(gate->health, 0) << "not mid-way";
  ASSERT_LT(gate->currentFrontWallId, gate->numberOfLayers - 1) << "no wall shattered yet";
  const engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);

  // Pixels within `radius` of where `world` falls on the screen that show `c` under some
  // light or shade (the scene is lit: a face turned away is darker, not another colour).
  auto near = [&](engine::Vec3 world, engine::Color c, float radius) {
    engine::Vec3 at = cam->WorldToScreenPoint(world);
    const float cr = c.r * 255, cg = c.g * 255, cb = c.b * 255;
    int n = 0;
    for (int y = static_cast<int>(at.y - radius); y <= static_cast<int>(at.y + radius); ++y)
      for (int x = static_cast<int>(at.x - radius); x <= static_cast<int>(at.x + radius); ++x) {
        if (!pic.contains(x, y)) continue;
        const unsigned char* p = pic.game(x, y);
        float k = (p[0] * cr + p[1] * cg + p[2] * cb) / (cr * cr + cg * cg + cb * cb);
        if (k < 0.3f || k > 1.4f) continue;
        n += std::abs(p[0] - k * cr) + std::abs(p[1] - k * cg) + std::abs(p[2] - k * cb) < 40;
      }
    return n;
  };
  FraggedObject* front = gate->backToFrontSortedObjects[gate->currentFrontWallId].get();
  ASSERT_FALSE(front->IsFragged());
  engine::Color frontColour = gate->colorOrderBackToFront[gate->currentFrontWallId]->color();
  EXPECT_GT(near(front->transform().position(), frontColour, 12), 20) << "the standing front wall in its colour";

  FraggedObject* shattered = gate->backToFrontSortedObjects[gate->numberOfLayers - 1].get();
  ASSERT_TRUE(shattered->IsFragged());
  engine::Color shatteredColour = gate->colorOrderBackToFront[gate->numberOfLayers - 1]->color();
  int fragmentsSeen = 0;
  for (auto& f : shattered->fraggedObjects)
    fragmentsSeen += near(f->transform().position(), shatteredColour, 6) > 3;
  EXPECT_GE(fragmentsSeen, 3) << "fragments of the shattered wall drawn where they fly";

  const engine::TextLabel* hp = gate->healthDisplay.get();
  ASSERT_EQ(hp->text(), std::to_string(gate->health));
  EXPECT_GT(near(hp->transform().position(), hp->color, 24), 10) << "the hit-point label";

  bool coins = false;
  for (const desktop::UiItem& it : desktop::UiCollector::Collect(session->engine()))
    if (it.kind == desktop::UiItem::Kind::Text && it.text == "金币 40") {
      coins = true;
      EXPECT_GT(PixelsNear(pic, it.rect, it.color), 15) << "the coin counter";
    }
  EXPECT_TRUE(coins);
}

TEST_F(WindowRun, EverySoundTheGameStartsReachesTheAudioDevice) {
  const char* throwScenario = GP_SOURCE_DIR "/tests/desktop/fixtures/throw_level1.json";
  PlayResult r = PlayInWindow(std::string("--scenario ") + throwScenario + " --frames 200", "SDL_AUDIODRIVER=dummy");
  ASSERT_EQ(r.status, 0) << r.output;

  // Replayed headless: the sounds started during the window's 200 frames.
  app::GameSession* session = Replay(throwScenario, 0);
  ASSERT_TRUE(session);
  int sounds = 0;
  session->engine().trace().AddListener([&](const nlohmann::json& ev) { sounds += ev["type"] == "sound"; });
  session->engine().RunFrames(200, replayFrameTime());
  ASSERT_GT(sounds, 0) << "the throw makes no sound in 200 frames";
  EXPECT_NE(r.output.find("grapple play: " + std::to_string(sounds) + " sounds played"), std::string::npos)
      << r.output;
}

TEST_F(WindowRun, FailuresSayWhatIsWrongAndExitNonZero) {
  fs::path assets = fs::temp_directory_path() / ("gp_assets_" + std::to_string(getpid()));
  fs::create_directories(assets);
  std::ofstream(assets / "build.json") << R"({"scenes": ["scenes/nowhere.json"]})";
  fs::path badScenario = assets / "bad.json";
  std::ofstream(badScenario) << R"({"steps": [{"do": "fly"}]})";
  struct Case {
    std::string env, args;
    int status;
    std::vector<std::string> says;
  };
  const Case cases[] = {
      {"GP_ASSETS=" + assets.string(), "", 1, {"cannot start the game", "nowhere.json"}},
      {"MESA_GL_VERSION_OVERRIDE=3.0", "", 1, {"no OpenGL 3.3"}},
      {"", "--screenshot /nonexistent-dir/shot.png", 1, {"cannot write the screenshot"}},
      {"", "--scenario " + badScenario.string(), 2, {"bad.json", "unknown step \"fly\""}},
      {"", "--record /nonexistent-dir/run.json", 2, {"cannot write the recording /nonexistent-dir/run.json"}},
      {"", "--trace /nonexistent-dir/run.jsonl", 2, {"cannot write the trace /nonexistent-dir/run.jsonl"}},
  };
  for (const Case& c : cases) {
    PlayResult r = PlayInWindow("--frames 1 " + (c.args.empty() ? "--screenshot " + out.string() : c.args), c.env);
    EXPECT_EQ(r.status, c.status) << c.env << " " << c.args << ": " << r.output;
    for (const std::string& s : c.says) EXPECT_NE(r.output.find(s), std::string::npos) << r.output;
    EXPECT_FALSE(fs::exists(out)) << c.env << " " << c.args;
  }
  fs::remove_all(assets);
}

TEST(PlayWithoutDisplay, WindowOnlyRunsFailAndPlainPlayFallsBackToHeadless) {
  const char* had = std::getenv("DISPLAY");
  std::string saved = had ? had : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  testing::internal::CaptureStderr();
  int screenshot = app::RunPlay({"--screenshot", "x.png"});
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(screenshot, 1);
  EXPECT_NE(said.find("no display"), std::string::npos) << said;
  EXPECT_NE(said.find("need a window"), std::string::npos) << said;
  EXPECT_FALSE(fs::exists("x.png"));

  testing::internal::CaptureStderr();
  EXPECT_EQ(app::RunPlay({"--bogus"}), 2);
  testing::internal::GetCapturedStderr();

  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  int plain = app::RunPlay({});
  testing::internal::GetCapturedStdout();
  said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(plain, 0) << said;
  EXPECT_NE(said.find("playing headless"), std::string::npos) << said;
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
}

}  // namespace

TEST_F(WindowRun, AfterTheFinishTheConfettiFliesAndThePlayerStandsInFrontOfTheTargetWall) {
  Picture pic = Shot(kFinish);
  ASSERT_EQ(pic.width, 540);
  // Confetti: pieces of at least five of its six colours, each plainly there.
  const int palette[6][3] = {{255, 77, 107}, {255, 204, 38}, {64, 217, 115}, {51, 153, 255}, {178, 89, 255}, {255, 140, 38}};
  int colours = 0;
  for (const auto& c : palette)
    colours += Count(pic, [&](int r, int g, int b) { return std::abs(r - c[0]) + std::abs(g - c[1]) + std::abs(b - c[2]) < 40; }) > 150;
  EXPECT_GE(colours, 5) << "confetti colours seen";

  // A second later the player has been pulled against the wall; headless, where it is.
  pic = Shot(kFinish, "--frames 60");
  app::GameSession* session = Replay(kFinish, 60);
  ASSERT_TRUE(session);
  engine::GameObject* player = session->engine().Find("Player");
  engine::GameObject* wall = session->engine().Find("TargetWall");
  ASSERT_TRUE(player && wall);
  const engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  const engine::Vec3 feet = player->transform().position();
  ASSERT_GT(feet.x, 9.5f) << "the player has reached the target wall";
  engine::Vec3 a = cam->WorldToScreenPoint(feet), b = cam->WorldToScreenPoint(feet + engine::Vec3{0, 1.6f, 0});
  // Around the player on the screen, the player's blue limbs and not the wall's brown.
  engine::PixelRect body{a.x - 25, a.y, 50, b.y - a.y};
  int blue = 0, total = 0;
  for (int y = static_cast<int>(body.y); y < static_cast<int>(body.y + body.height); ++y)
    for (int x = static_cast<int>(body.x); x < static_cast<int>(body.x + body.width); ++x, ++total) {
      const unsigned char* p = pic.game(x, y);
      blue += p[0] < 110 && p[1] < 150 && p[2] > 150;
    }
  ASSERT_GT(total, 100);
  EXPECT_GT(blue, total / 4) << blue << " of " << total << " pixels around the player are the player's";
}

TEST_F(WindowRun, TheInterfaceCoversTheSameShareOfEveryPortraitScreen) {
  // The win panel's video button (its own colour, #5f7cff) and the large native ad card.
  auto shares = [&](const std::string& size) {
    Picture pic = Shot(kWinPanel, "--size " + size);
    const double all = static_cast<double>(pic.width) * pic.height;
    long button = Count(pic, [](int r, int g, int b) { return std::abs(r - 0x5f) + std::abs(g - 0x7c) + std::abs(b - 0xff) < 24; });
    long card = Count(pic, [](int r, int g, int b) { return r > 240 && g > 240 && b > 240; });
    return std::pair{button / all, card / all};
  };
  auto [buttonSmall, cardSmall] = shares("540x960");
  auto [buttonLarge, cardLarge] = shares("1080x1920");
  EXPECT_GT(buttonSmall, 0.01) << "the video button is on the screen";
  EXPECT_GT(cardSmall, 0.05) << "the native ad card is on the screen";
  EXPECT_NEAR(buttonLarge / buttonSmall, 1, 0.12);
  EXPECT_NEAR(cardLarge / cardSmall, 1, 0.12);
}

TEST_F(WindowRun, TheTutorialHandKeepsItsShareAndStaysUnderTheFinger) {
  // Mid-aim the finger is down at (350, 480) screen pixels, whatever the screen's size.
  auto hand = [&](int w, int h) {
    app::GameSession* session = Replay(kAim, 1, {{"screen", {w, h}}});
    if (!session) return engine::PixelRect{};
    for (const desktop::UiItem& it : desktop::UiCollector::Collect(session->engine()))
      if (it.sprite == "ui/hand_pressed.png") return it.rect;
    ADD_FAILURE() << "no touching hand at " << w << "x" << h;
    return engine::PixelRect{};
  };
  const engine::PixelRect small = hand(540, 960), large = hand(1080, 1920);
  for (const engine::PixelRect& r : {small, large}) {
    EXPECT_GT(r.width * r.height, 0);
    EXPECT_TRUE(r.x <= 350 && 350 <= r.x + r.width && r.y <= 480 && 480 <= r.y + r.height)
        << "hand at " << r.x << ", " << r.y << " size " << r.width << " x " << r.height;
  }
  const double shareSmall = small.width * small.height / (540.0 * 960), shareLarge = large.width * large.height / (1080.0 * 1920);
  EXPECT_NEAR(shareLarge / shareSmall, 1, 0.02);
}

TEST_F(WindowRun, TheRewardedVideoCoversTheGameUntilItsResultArrives) {
  // The scenario presses "看视频连跳两关" on the win panel at frame 545; the scripted host's
  // result reaches the game 3 s later (frame 726) and level 3 starts.
  auto dark = [](const Picture& pic) {
    return static_cast<double>(Count(pic, [](int r, int g, int b) { return r + g + b < 100; })) /
           (static_cast<double>(pic.width) * pic.height);
  };
  Picture during = Shot(kRewarded, "--at 600");
  EXPECT_GT(dark(during), 0.7) << "the video covers the screen";
  Picture after = Shot(kRewarded);
  EXPECT_LT(dark(after), 0.1) << "the video is gone once its result arrived";
}

namespace {

std::string ReadText(const fs::path& f) {
  std::ifstream in(f, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The window's run is recorded as it plays (a throw, then the window's own frames and
// whatever the pointer does in them) and `grapple sim` replays the recording to the trace
// the window wrote, byte for byte.
TEST_F(WindowRun, ARecordedWindowRunReplaysHeadlessToTheSameTrace) {
  const fs::path dir = fs::temp_directory_path() / ("gp_record_window_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path trace = dir / "window.jsonl", record = dir / "run.json";
  PlayResult r = PlayInWindow(std::string("--scenario ") + GP_SOURCE_DIR "/tests/desktop/fixtures/throw_level1.json --frames 90 --trace " +
                  trace.string() + " --record " + record.string());
  ASSERT_EQ(r.status, 0) << r.output;
  const std::string window = ReadText(trace);
  EXPECT_NE(window.find("\"clip\":\"shoot\""), std::string::npos) << "the throw is not in the window's trace";
  EXPECT_NE(ReadText(record).find("{\"do\": \"down\", \"frame\": "), std::string::npos) << ReadText(record);

  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int status = app::RunSim({"--assets", GP_SOURCE_DIR "/assets", record.string()});
  const std::string replayed = testing::internal::GetCapturedStdout();
  const std::string said = testing::internal::GetCapturedStderr();
  ASSERT_EQ(status, 0) << said;
  EXPECT_EQ(replayed, window);
  fs::remove_all(dir);
}

}  // namespace
