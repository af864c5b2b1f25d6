/*
 * Builds a two-object scene from JSON and steps the engine by hand, checking the order in which a
 * component's callbacks, routine and operations write to a shared log. The first test is one long
 * sequence: load, adopt, activate, run frames, then destroy, with each stage relying on the state
 * the previous one left. The second feeds the loader a wrongly typed setting and compares the
 * whole error text.
 */
#include <gtest/gtest.h>

#include "engine/runtime/engine.h"
#include "engine/runtime/scene_event.h"
#include "engine/runtime/scene_loader.h"

namespace {

std::vector<std::string> g_log;

class Probe : public engine::Component {
 public:
  int count = 0;
  engine::Ref<engine::GameObject> other;
  engine::SceneEvent onPing;
  void OnCreate() override { g_log.push_back(name() + ":create"); }
  void OnEnable() override { g_log.push_back(name() + ":enable"); }
  void OnDisable() override { g_log.push_back(name() + ":disable"); }
  void BeforeFirstFrame() override { g_log.push_back(name() + ":first"); }
  void EveryFrame() override { ++frames; }
  void OnDestroyed() override { g_log.push_back(name() + ":destroyed"); }
  void Ping() { g_log.push_back(name() + ":ping"); }
  void Add(int n) { count += n; }
  // Runs up to the first co_await inside StartRoutine itself, so walk0 is logged before any frame
  // passes; walk1 needs one frame and walk2 a further half second.
  engine::Routine Walk() {
    g_log.push_back("walk0");
    co_await engine::NextFrame{};
    g_log.push_back("walk1");
    co_await engine::Seconds{0.5f};
    g_log.push_back("walk2");
  }
  int frames = 0;
};

ENGINE_COMPONENT(Probe) {
  t.Field("count", &Probe::count).Field("other", &Probe::other).Field("onPing", &Probe::onPing);
  t.Op("Ping", &Probe::Ping).Op("Add", &Probe::Add);
}

TEST(Smoke, SceneLifecycleRoutineEvents) {
  g_log.clear();
  engine::Engine e;
  auto scene = nlohmann::json::parse(R"({"objects": [
    {"id": "a", "name": "A", "components": [{"type": "Probe", "settings": {"count": 2, "other": "@b",
        "onPing": [{"target": "@b", "op": "Ping"}]}}]},
    {"id": "b", "name": "B", "active": false, "components": [{"type": "Probe"}]}
  ]})");
  engine::SceneLoader::Result r;
  std::string err;
  ASSERT_TRUE(engine::SceneLoader::BuildSceneJson("t.json", scene, r, err)) << err;
  // The engine takes ownership of the objects first; the roots are plain pointers to objects that
  // must already have their owner when they are activated.
  for (auto& o : r.objects) e.Adopt(std::move(o));
  for (auto* root : r.roots) e.ActivateInWorld(*root, 1);
  auto* a = e.Find("A")->GetComponent<Probe>();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->count, 2);
  ASSERT_TRUE(a->other);
  // B starts inactive, so neither of its callbacks has run yet.
  EXPECT_EQ(g_log, (std::vector<std::string>{"A:create", "A:enable"}));
  e.Frame(1.f / 60);
  EXPECT_EQ(g_log.back(), "A:first");
  a->other->SetActive(true);
  EXPECT_EQ(g_log.back(), "B:enable");
  a->onPing.Invoke();
  EXPECT_EQ(g_log.back(), "B:ping");
  g_log.clear();
  a->StartRoutine(a->Walk());
  EXPECT_EQ(g_log, (std::vector<std::string>{"walk0"}));
  e.Frame(1.f / 60);
  EXPECT_EQ(g_log.back(), "walk1");
  e.RunSeconds(0.6);
  EXPECT_EQ(g_log.back(), "walk2");
  a->Invoke("Ping", 1.0f);
  e.RunSeconds(1.1);
  EXPECT_EQ(g_log.back(), "A:ping");
  e.PostMessage("A", "Add", "5");
  e.Frame(1.f / 60);
  engine::Ref<engine::GameObject> ref(e.Find("B"));
  e.Destroy(ref.get());
  // Destruction takes effect in the next frame: until then the reference still tests true, and
  // afterwards A's own reference to B turns false without being reset.
  EXPECT_TRUE(ref);
  e.Frame(1.f / 60);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(a->other);
}

TEST(Smoke, BadSceneNamesSetting) {
  auto scene = nlohmann::json::parse(R"({"objects": [
    {"name": "A", "components": [{"type": "Probe", "settings": {"count": "x"}}]}]})");
  engine::SceneLoader::Result r;
  std::string err;
  EXPECT_FALSE(engine::SceneLoader::BuildSceneJson("t.json", scene, r, err));
  EXPECT_EQ(err, "t.json: object 'A': component 'Probe': setting 'count': expected an integer, got a string");
}

}  // namespace
