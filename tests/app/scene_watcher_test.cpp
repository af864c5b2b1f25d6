// A watched scene reloads in place when it or a template it places changes; a broken edit
// keeps the running scene and says what is wrong until the files load again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/scene_watcher.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"

namespace scene_watcher_test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class SceneWatch : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetStderr(false);
    root = fs::temp_directory_path() / ("gp_watch_" + std::to_string(::getpid()));
    fs::create_directories(root);
    Write("scenes/w.json", R"({"objects": [{"id": "box", "name": "Box"}, {"template": "prefabs/post.json", "name": "Post"}]})");
    Write("prefabs/post.json", R"({"name": "PostRoot", "children": [{"name": "Lamp"}]})");
    engine::EngineConfig c;
    c.assetsRoot = root;
    c.loadProjectSettings = false;
    e = std::make_unique<engine::Engine>(c);
    std::string err;
    ASSERT_TRUE(e->LoadSceneFileNow("scenes/w.json", err)) << err;
  }
  void TearDown() override {
    e.reset();
    fs::remove_all(root);
  }
  // Each write moves the file's time on, as an editor's save a moment later would.
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root / rel).parent_path());
    std::ofstream(root / rel, std::ios::binary | std::ios::trunc) << text;
    fs::last_write_time(root / rel, fs::file_time_type::clock::now() + std::chrono::seconds(++edits));
  }
  fs::path root;
  std::unique_ptr<engine::Engine> e;
  int edits = 0;
};

TEST_F(SceneWatch, EditsReloadInPlaceAndBrokenEditsKeepTheRunningScene) {
  app::SceneWatcher w;
  EXPECT_FALSE(w.Check(*e));  // the first look only takes note
  EXPECT_EQ(w.files(), (std::vector<std::string>{"scenes/w.json", "prefabs/post.json"}));
  EXPECT_FALSE(w.Check(*e));

  Write("prefabs/post.json", R"({"name": "PostRoot", "children": [{"name": "Bulb"}]})");
  EXPECT_TRUE(w.Check(*e));
  EXPECT_NE(e->Find("Bulb"), nullptr);
  EXPECT_EQ(e->Find("Lamp"), nullptr);
  engine::GameObject* running = e->Find("Box");
  ASSERT_NE(running, nullptr);

  // Broken edits, of the scene and of the template: nothing replaced, the loader's error kept.
  struct Broken {
    const char* file;
    const char* text;
    const char* says;
  };
  const Broken broken[] = {
      {"scenes/w.json", R"({"objects": [{"id": "box", "name": "Bo)", "scenes/w.json: malformed JSON"},
      {"scenes/w.json", R"({"objects": [{"id": "box", "name": "Box", "colour": 3}]})", "unknown key 'colour'"},
      {"prefabs/post.json", R"({"name": "PostRoot", "components": [{"type": "NoSuchThing"}]})", "prefabs/post.json"},
  };
  for (const Broken& b : broken) {
    if (std::string(b.file) == "prefabs/post.json")
      Write("scenes/w.json", R"({"objects": [{"id": "box", "name": "Box"}, {"template": "prefabs/post.json"}]})");
    Write(b.file, b.text);
    EXPECT_FALSE(w.Check(*e)) << b.text;
    EXPECT_NE(w.error().find(b.says), std::string::npos) << w.error();
    EXPECT_EQ(e->Find("Box"), running) << "the running scene was replaced";
    EXPECT_NE(e->Find("Bulb"), nullptr);
    EXPECT_FALSE(w.Check(*e));  // tried again only once it changes
    EXPECT_FALSE(w.error().empty());
  }

  // Fixed: the level reloads from the files and the error goes.
  Write("prefabs/post.json", R"({"name": "PostRoot", "children": [{"name": "Lantern"}]})");
  Write("scenes/w.json", R"({"objects": [{"name": "Box2"}, {"template": "prefabs/post.json"}]})");
  EXPECT_TRUE(w.Check(*e));
  EXPECT_EQ(w.error(), "");
  EXPECT_NE(e->Find("Box2"), nullptr);
  EXPECT_NE(e->Find("Lantern"), nullptr);
  EXPECT_EQ(e->Find("Box"), nullptr);
}

TEST_F(SceneWatch, PollsAtMostOncePerInterval) {
  app::SceneWatcher w(500ms);
  const auto t0 = app::SceneWatcher::Clock::now();
  EXPECT_FALSE(w.Poll(*e, t0));
  Write("scenes/w.json", R"({"objects": [{"name": "Crate"}]})");
  EXPECT_FALSE(w.Poll(*e, t0 + 100ms));
  EXPECT_EQ(e->Find("Crate"), nullptr);
  EXPECT_TRUE(w.Poll(*e, t0 + 600ms));
  EXPECT_NE(e->Find("Crate"), nullptr);
}

}  // namespace scene_watcher_test
