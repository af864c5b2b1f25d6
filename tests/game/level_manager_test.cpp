// Level flow through the engine as the game meets it: a build list of 12 scenes (startup,
// bootstrap, ten levels) in a temporary assets folder, the bootstrap scene's level manager
// and bootstrapper, fingers injected through the touch package.
#include <climits>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include <unistd.h>

#include "engine/input/touch.h"
#include "engine/media/blur_source.h"
#include "engine/media/blurred_background_image.h"
#include "engine/runtime/engine.h"
#include "game/level/level_manager.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p) << text;
}

class LevelFlow : public ::testing::Test {
 protected:
  // Written once for all the tests here; the process id in the folder name keeps runs side by side
  // from sharing files. The build list holds start at index 0, boot at 1 and the same level file
  // ten times at 2 to 11, so level n sits at index n + 1.
  static void SetUpTestSuite() {
    root_ = fs::temp_directory_path() / ("gp_level_flow_" + std::to_string(::getpid()));
    Write(root_ / "scenes/start.json", R"({"objects": []})");
    Write(root_ / "scenes/level.json", R"({"objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "BlurSource"}]}]})");
    Write(root_ / "scenes/boot.json", R"({"objects": [
      {"id": "ui", "name": "LevelUI", "components": [
        {"type": "LevelManager", "settings": {"winPanel": "@win", "losePanel": "@lose", "levelDisplay": "@label"}}],
       "children": [
        {"id": "label", "name": "Label", "components": [{"type": "Text"}]},
        {"id": "win", "name": "WinPanel", "active": false, "components": [{"type": "BlurredBackgroundImage"}]},
        {"id": "lose", "name": "LosePanel", "active": false, "components": [{"type": "BlurredBackgroundImage"}]}]},
      {"name": "Boot", "components": [{"type": "Bootstrapper"}]}]})");
    std::string build = R"({"scenes": ["scenes/start.json", "scenes/boot.json")";
    for (int i = 0; i < 10; ++i) build += R"(, "scenes/level.json")";
    Write(root_ / "build.json", build + "]}");
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }

  // Marks a number that is not to be stored. It lies far from the values under test because 0 and
  // -5 are themselves stored in one of them.
  static constexpr int kAbsent = INT_MIN;
  // Starts an engine at the bootstrap scene with the given stored numbers (or none stored).
  void Start(int level, int displayed, uint64_t seed = 1) {
    engine::EngineConfig c;
    c.assetsRoot = root_;
    c.seed = seed;
    c.loadProjectSettings = false;
    e_.reset();  // one engine at a time: each one is the current engine while it lives
    e_ = std::make_unique<engine::Engine>(c);
    // Stored before the trace listener is added, so this setup does not show up in PrefWrites. The
    // event list is not cleared here: a test that starts several engines clears it before each
    // start.
    if (level != kAbsent) e_->prefs().SetInt("LEVEL", level);
    if (displayed != kAbsent) e_->prefs().SetInt("DISPLAYED_LEVEL", displayed);
    e_->trace().AddListener([this](const nlohmann::json& ev) { events_.push_back(ev); });
    std::string err;
    ASSERT_TRUE(e_->LoadBuildList(err)) << err;
    ASSERT_TRUE(e_->LoadSceneNow(1, err)) << err;
    // Frames for the bootstrap scene to bring in the level, which gives the loads 1 then 2 on a
    // first run.
    e_->RunFrames(2);
  }

  LevelManager& lm() { return *LevelManager::Instance(); }
  engine::GameObject* Obj(const std::string& n) { return e_->FindIncludingInactive(n); }
  std::vector<int> SceneLoads() const {
    std::vector<int> out;
    for (auto& ev : events_)
      if (ev["type"] == "scene") out.push_back(ev["index"].get<int>());
    return out;
  }
  // Gives each write as key=value in the order it happened, so a test can check the sequence as
  // well as the numbers; integers appear without quotes, as in LEVEL=4.
  std::vector<std::string> PrefWrites() const {
    std::vector<std::string> out;
    for (auto& ev : events_)
      if (ev["type"] == "pref") out.push_back(ev["key"].get<std::string>() + "=" + ev["value"].dump());
    return out;
  }
  std::string Label() { return Obj("Label")->GetComponent<engine::Text>()->text(); }
  // Down and up each get a frame of their own, so the engine sees the finger in both states.
  void Tap() {
    engine::Touch::Down(0, {10, 10});
    e_->Frame(1.f / 60);
    engine::Touch::Up(0, {10, 10});
    e_->Frame(1.f / 60);
  }

  static fs::path root_;
  std::unique_ptr<engine::Engine> e_;
  std::vector<nlohmann::json> events_;
};

fs::path LevelFlow::root_;

TEST_F(LevelFlow, FirstRunStartsAtLevelOneAndOnlyTheFirstTouchStartsPlay) {
  Start(kAbsent, kAbsent);
  EXPECT_EQ(LevelManager::Level(), 1);
  EXPECT_EQ(lm().displayedLevel, 1);
  // Twelve scenes less the two that come before level one.
  EXPECT_EQ(lm().lastLevel, 10);
  EXPECT_EQ(Label(), "关卡 1");
  EXPECT_EQ(SceneLoads(), (std::vector<int>{1, 2}));
  EXPECT_TRUE(PrefWrites().empty()) << "loading a level stores nothing";
  ASSERT_TRUE(Obj("LevelUI")->activeInHierarchy()) << "the manager survives the level load";

  int started = 0;
  int id = LevelManager::OnStartedPlaying().AddListener([&] { ++started; });
  EXPECT_FALSE(lm().IsPlaying());
  Tap();
  EXPECT_TRUE(lm().IsPlaying());
  Tap();
  EXPECT_EQ(started, 1);
  // A restart re-arms the first touch, once however often it is called.
  lm().RestartLevel();
  lm().RestartLevel();
  e_->Frame(1.f / 60);
  EXPECT_FALSE(lm().IsPlaying());
  Tap();
  EXPECT_EQ(started, 2);
  // The listener holds the local counter by reference and the event is reached through the class,
  // not this engine, so it is removed before the counter goes out of scope.
  LevelManager::OnStartedPlaying().RemoveListener(id);
}

TEST_F(LevelFlow, AdvancingStoresShownNumberFirstAndLoadsTheNextLevel) {
  Start(3, 3);
  EXPECT_EQ(SceneLoads().back(), 4);
  lm().NextLevel();
  e_->Frame(1.f / 60);
  // The order matters here: the displayed number is written before the level.
  EXPECT_EQ(PrefWrites(), (std::vector<std::string>{"DISPLAYED_LEVEL=4", "LEVEL=4"}));
  EXPECT_EQ(SceneLoads().back(), 5);
  EXPECT_EQ(Label(), "关卡 4");
  EXPECT_EQ(e_->prefs().GetInt("LEVEL"), 4);
}

// Past the last level every load draws one of the existing levels while both numbers count on.
TEST_F(LevelFlow, PastTheLastLevelEveryLoadDrawsARandomLevel) {
  struct Case {
    int from;
    bool twice;
    int stored;
  };
  // Leaving level 10 by one step and level 9 by two both land on 11, the first number without a
  // scene of its own; 25 begins well past the end.
  for (Case c : {Case{10, false, 11}, Case{9, true, 11}, Case{25, false, 26}}) {
    events_.clear();
    Start(c.from, c.from, 7);
    // Only levels up to 10 have a fixed scene, such as level 9 at index 10; from 25 the first load
    // is already a draw.
    if (c.from <= 10) {
      EXPECT_EQ(SceneLoads().back(), c.from + 1);
    }
    c.twice ? lm().NextLevel2() : lm().NextLevel();
    e_->Frame(1.f / 60);
    EXPECT_EQ(e_->prefs().GetInt("LEVEL"), c.stored);
    EXPECT_EQ(e_->prefs().GetInt("DISPLAYED_LEVEL"), c.stored);
    EXPECT_EQ(Label(), "关卡 " + std::to_string(c.stored));
    std::set<int> drawn;
    // Forty draws from ten scenes leave ample room for more than three different ones, and the
    // fixed seed makes the outcome repeatable.
    for (int i = 0; i < 40; ++i) {
      lm().RestartLevel();
      e_->Frame(1.f / 60);
      int index = SceneLoads().back();
      // The draw must stay within the ten level entries, never reaching start at 0 or boot at 1.
      ASSERT_GE(index, 2);
      ASSERT_LE(index, 11);
      drawn.insert(index);
    }
    EXPECT_GT(drawn.size(), 3u) << "restarts draw afresh";
    EXPECT_EQ(LevelManager::Level(), c.stored) << "drawing never changes the level number";
  }
}

// A stored level below 1 (a broken or hand-edited file) plays level 1 once, not the
// bootstrap scene over and over.
TEST_F(LevelFlow, StoredLevelBelowOnePlaysLevelOne) {
  for (int stored : {0, -5}) {
    events_.clear();
    Start(stored, 1);
    // Long enough for a repeated bootstrap load to show as extra entries after 1 and 2.
    e_->RunFrames(30);
    EXPECT_EQ(LevelManager::Level(), 1) << stored;
    EXPECT_EQ(SceneLoads(), (std::vector<int>{1, 2})) << stored;
    lm().NextLevel();
    e_->Frame(1.f / 60);
    // Counting goes on from the corrected level 1, so a stored -5 leads to 2 and not to -4.
    EXPECT_EQ(e_->prefs().GetInt("LEVEL"), 2) << stored;
  }
}

TEST_F(LevelFlow, PastTheLastLevelTheDrawRepeatsWithTheSeed) {
  // Level 11 is past the end, so the load at start is a draw as well as the five restarts. Events
  // are cleared first, or the second run's list would also contain the first run's loads.
  auto run = [this](uint64_t seed) {
    events_.clear();
    Start(11, 11, seed);
    for (int i = 0; i < 5; ++i) {
      lm().RestartLevel();
      e_->Frame(1.f / 60);
    }
    return SceneLoads();
  };
  EXPECT_EQ(run(42), run(42));
}

TEST_F(LevelFlow, WinPanelThreeSecondsAfterTheWinLosePanelAtOnce) {
  Start(2, 2);
  auto* camBlur = e_->FindWithTag("MainCamera")->GetComponent<engine::BlurSource>();
  // Play is switched on directly, without a touch, so that the check after ShowWin proves the win
  // switched it off.
  lm().SetPlaying(true);
  lm().ShowWin();
  EXPECT_FALSE(lm().IsPlaying());
  // The two waits fall on either side of three seconds: 2.9 is too early, 3.1 in total is past it.
  e_->RunSeconds(2.9);
  EXPECT_FALSE(Obj("WinPanel")->activeSelf());
  e_->RunSeconds(0.2);
  EXPECT_TRUE(Obj("WinPanel")->activeSelf());
  EXPECT_EQ(Obj("WinPanel")->GetComponent<engine::BlurredBackgroundImage>()->blurSource(), camBlur);
  EXPECT_EQ(SceneLoads().back(), 3) << "the level stays loaded under the panel";

  lm().RestartLevel();
  e_->Frame(1.f / 60);
  EXPECT_FALSE(Obj("WinPanel")->activeSelf());
  lm().ShowLose();
  EXPECT_TRUE(Obj("LosePanel")->activeSelf());
  // The restart loaded the level again and with it a new camera, so the blur source is fetched
  // afresh; the earlier pointer belongs to the camera of the previous load and must not be used
  // from here on.
  auto* newBlur = e_->FindWithTag("MainCamera")->GetComponent<engine::BlurSource>();
  EXPECT_EQ(Obj("LosePanel")->GetComponent<engine::BlurredBackgroundImage>()->blurSource(), newBlur)
      << "the blur source is looked up on the current camera";
}

TEST_F(LevelFlow, AWinPendingWhenAnotherLevelLoadsIsNotShownOverIt) {
  Start(2, 2);
  lm().ShowWin();
  e_->RunSeconds(1);
  lm().NextLevel();
  // Four seconds after the win in total, so a panel still pending from the earlier level would
  // have appeared by now.
  e_->RunSeconds(3);
  EXPECT_FALSE(Obj("WinPanel")->activeSelf());
}

}  // namespace
