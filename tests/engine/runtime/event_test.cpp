// Typed events: Event<Args...> rules, scene events raised with arguments and checked at
// load, template overrides of list and event settings, and components destroyed mid-frame.
#include <gtest/gtest.h>

#include "engine/runtime/event.h"
#include "engine/runtime/per_engine.h"
#include "engine/runtime/project_settings.h"
#include "runtime_fixture.h"

namespace {

using engine::Engine;
using engine::GameObject;
using rt::Heard;
using rt::Recorder;
using Log = std::vector<std::string>;

TEST(Event, OrderOwnersAndChangesDuringARaise) {
  Engine e;
  engine::Event<int, const std::string&> ev;
  Log got;
  GameObject* owner = e.CreateObject("Owner");
  int second = 0;
  ev.Add([&](int n, const std::string& s) { got.push_back("a" + std::to_string(n) + s); });
  second = ev.Add([&](int n, const std::string&) {
    got.push_back("b" + std::to_string(n));
    ev.Add([&](int, const std::string&) { got.push_back("late"); });  // runs from the next raise
  });
  ev.Add([&](int, const std::string&) { got.push_back("owned"); }, owner);
  ev.Raise(1, "x");
  EXPECT_EQ(got, (Log{"a1x", "b1", "owned"}));

  got.clear();
  ev.Remove(second);
  e.Destroy(owner);
  e.Frame(1.f / 60);  // the owner goes: its handler is dropped
  ev.Raise(2, "");
  EXPECT_EQ(got, (Log{"a2", "late"}));
  EXPECT_EQ(ev.count(), 2);

  // A handler that clears the event stops the raise there; one removed mid-raise never runs.
  engine::Event<> plain;
  int ran = 0, victim = 0;
  plain.Add([&] {
    ++ran;
    plain.Remove(victim);
  });
  victim = plain.Add([&] { ran += 100; });
  plain.Add([&] {
    ++ran;
    plain.Clear();
  });
  plain.Add([&] { ran += 1000; });
  plain.Raise();
  EXPECT_EQ(ran, 2);
  EXPECT_TRUE(plain.empty());
  plain.Raise();  // nothing left: nothing happens
}

class SceneEvents : public rt::TempDirTest {
 protected:
  GameObject* Load(const std::string& objects) {
    Write("assets/scenes/s.json", "{\"objects\": [" + objects + "]}");
    std::string err;
    if (!e_->LoadSceneFileNow("scenes/s.json", err)) {
      ADD_FAILURE() << err;
      return nullptr;
    }
    return e_->Find("A");
  }
  void SetUp() override {
    TempDirTest::SetUp();
    e_ = std::make_unique<Engine>(Config());
  }
  void TearDown() override {
    e_.reset();
    TempDirTest::TearDown();
  }
  std::unique_ptr<Engine> e_;
};

TEST_F(SceneEvents, RaisedWithArgumentsOrWithFixedOnesIncludingReferences) {
  GameObject* a = Load(R"(
    {"id": "a", "name": "A", "components": [{"type": "Recorder", "settings": {
      "onCount": [{"target": "@b", "op": "Add"}, {"target": "@b", "op": "Ping"}, {"target": "@b", "op": "Add", "args": [10]}],
      "onPair": [{"target": "@b", "op": "Pair"}, {"target": "@b", "op": "Aim", "args": ["@c", true]},
                 {"target": "@b", "op": "Pair", "args": [7, "@c"]}]}}]},
    {"id": "b", "name": "B", "components": [{"type": "Recorder"}]},
    {"id": "c", "name": "C", "components": [{"type": "Recorder"}]})");
  ASSERT_TRUE(a);
  auto* ra = a->GetComponent<Recorder>();
  auto* rb = e_->Find("B")->GetComponent<Recorder>();
  Heard().clear();
  int heard = 0;
  ra->onCount.AddListener([&](int n) { heard = n; });
  ra->onCount.Invoke(3);
  EXPECT_EQ(rb->count, 13);  // the event's 3, then the fixed 10
  EXPECT_EQ(Heard(), Log{"B:ping"});
  EXPECT_EQ(heard, 3);
  ra->onPair.Invoke(5, a);
  EXPECT_EQ(rb->got, (Log{"5A", "C+", "7C"}));

  // A referenced argument that is gone skips its binding; the others still run.
  e_->Destroy(e_->Find("C"));
  e_->Frame(1.f / 60);
  rb->got.clear();
  ra->onPair.Invoke(1, nullptr);
  EXPECT_EQ(rb->got, (Log{"1null", "7null"}));

  // Bound from code, checked the same way.
  std::string err;
  EXPECT_TRUE(ra->onCount.AddBinding(*e_->Find("B"), "Add"));
  EXPECT_FALSE(ra->onCount.AddBinding(*e_->Find("B"), "Say", nullptr, "", &err));
  EXPECT_EQ(err, "operation 'Say' takes (string) but the event passes (int); give fixed \"args\"");
}

struct BadBinding {
  const char* name;
  const char* binding;
  const char* error;
};

class BadBindings : public rt::TempDirTest, public ::testing::WithParamInterface<BadBinding> {};

TEST_P(BadBindings, RefusedAtLoadNamingFileObjectAndSetting) {
  Write("assets/scenes/bad.json", std::string(R"({"objects": [
    {"id": "a", "name": "A", "components": [{"type": "Recorder", "settings": {"onPair": [)") +
                                       GetParam().binding + R"(]}}]},
    {"id": "b", "name": "B", "components": [{"type": "Recorder"}]}]})");
  Engine e(Config());
  std::string err;
  EXPECT_FALSE(e.LoadSceneFileNow("scenes/bad.json", err));
  EXPECT_EQ(err, std::string("scenes/bad.json: object 'A': component 'Recorder': setting 'onPair': binding 0: ") +
                     GetParam().error);
  EXPECT_TRUE(e.objects().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadBindings,
    ::testing::Values(
        BadBinding{"MisspeltOperation", R"({"target": "@b", "op": "Pnig"})",
                   "no component of 'B' has an operation 'Pnig'"},
        BadBinding{"UnknownComponent", R"({"target": "@b", "op": "Ping", "component": "Lock"})",
                   "object 'B' has no component 'Lock'"},
        BadBinding{"EventArgumentsDoNotFit", R"({"target": "@b", "op": "Add"})",
                   "operation 'Add' takes (int) but the event passes (int, GameObject*); give fixed \"args\""},
        BadBinding{"TooFewFixedArguments", R"({"target": "@b", "op": "Pair", "args": [1]})",
                   "operation 'Pair' takes (int, GameObject*): expected 2 arguments"},
        BadBinding{"WrongFixedArgumentType", R"({"target": "@b", "op": "Aim", "args": ["@b", "yes"]})",
                   "operation 'Aim' takes (rt::Recorder, bool): argument 2: expected a boolean, got a string"},
        BadBinding{"MissingReferencedArgument", R"({"target": "@b", "op": "Aim", "args": ["@ghost", true]})",
                   "reference to missing object '@ghost'"},
        BadBinding{"MissingTarget", R"({"target": "@ghost", "op": "Ping"})", "reference to missing object '@ghost'"},
        BadBinding{"UnknownKey", R"({"target": "@b", "op": "Ping", "arg": 1})", "unknown key 'arg'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Overrides that replace a template's list or event setting with one of another length:
// the template's decode left fix-ups behind that must not be applied to the new value.
TEST_F(SceneEvents, TemplateOverridesOfListsAndBindingsReplaceTheirFixups) {
  Write("assets/prefabs/p.json", R"({"name": "P", "components": [{"type": "Recorder", "settings": {
    "others": ["@x"],
    "onPing": [{"target": "@x", "op": "Ping"}, {"target": "@x", "op": "Ping"}, {"target": "@x", "op": "Ping"}]}}],
    "children": [{"id": "x", "name": "X", "components": [{"type": "Recorder"}]},
                 {"id": "y", "name": "Y"}]})");
  Load(R"({"template": "prefabs/p.json", "id": "p", "name": "A", "overrides": {"": {"settings": {"Recorder": {
            "others": ["@y", "@x", "@z"], "onPing": [{"target": "@x", "op": "Ping"}]}}}}},
          {"id": "z", "name": "Z"})");
  GameObject* a = e_->Find("A");
  ASSERT_TRUE(a);
  auto* r = a->GetComponent<Recorder>();
  ASSERT_EQ(r->others.size(), 3u);
  EXPECT_EQ(r->others[0].get(), e_->Find("Y"));
  EXPECT_EQ(r->others[1].get(), e_->Find("X"));
  EXPECT_EQ(r->others[2].get(), e_->Find("Z"));
  Heard().clear();
  r->onPing.Invoke();
  EXPECT_EQ(Heard(), Log{"X:ping"});
}

// Counts its callbacks into `seen`; destroys itself (or its object) in its first physics step.
struct Seen {
  int steps = 0, frames = 0, routineSteps = 0, calls = 0;
};

class Quitter : public engine::Component {
 public:
  Seen* seen = nullptr;
  bool quit = false, wholeObject = false;
  void BeforeFirstFrame() override {
    StartRoutine(Tick());
    Schedule([this] { ++seen->calls; }, 0, 0.001f);
  }
  void EveryPhysicsStep() override {
    ++seen->steps;
    if (!quit) return;
    if (wholeObject) engine::Destroy(&gameObject());
    else engine::Destroy(this);
  }
  void EveryFrame() override { ++seen->frames; }
  engine::Routine Tick() {
    for (;;) {
      co_await engine::NextPhysicsStep{};
      ++seen->routineSteps;
    }
  }
};

TEST(DestroyedComponents, SkippedAtOnceByEveryLoopOfTheFrame) {
  for (bool wholeObject : {false, true}) {
    SCOPED_TRACE(wholeObject ? "object" : "component");
    Engine e;
    Seen self, child;
    GameObject* o = e.CreateObject("Q");
    auto* q = o->AddComponent<Quitter>();
    q->seen = &self;
    e.CreateObject("Child", o)->AddComponent<Quitter>()->seen = &child;
    e.Frame(0.001f);  // started: routines and repeating calls running
    self = child = {};
    q->quit = true;
    q->wholeObject = wholeObject;
    engine::Ref<Quitter> ref(q);
    e.Frame(0.04f);  // two physics steps
    EXPECT_FALSE(ref);
    // Its first step only: not its second step, its routine after it, its frame or its call.
    EXPECT_EQ(self.steps, 1);
    EXPECT_EQ(self.routineSteps, 0);
    EXPECT_EQ(self.frames, 0);
    EXPECT_EQ(self.calls, 0);
    // The child (later in creation order) goes with its object from the same step on.
    Seen expected = wholeObject ? Seen{0, 0, 0, 0} : Seen{2, 1, 2, 1};
    EXPECT_EQ(child.steps, expected.steps);
    EXPECT_EQ(child.routineSteps, expected.routineSteps);
    EXPECT_EQ(child.frames, expected.frames);
    EXPECT_EQ(child.calls, expected.calls);
  }
}

}  // namespace

namespace {

struct Tally {
  int n = 0;
};

class TwoEngines : public rt::TempDirTest {};

TEST_F(TwoEngines, InOneProcessShareNoLayersOrEngineState) {
  Write("assets/project.json", R"({"layers": {"8": "Bounce"}})");
  Engine a(Config());
  EXPECT_EQ(engine::ProjectSettings::Get().LayerIndex("Bounce"), 8);
  engine::PerEngine<Tally>().n = 5;
  {
    engine::EngineConfig plain;  // no project file: only "Default"
    plain.assetsRoot = dir_ / "elsewhere";
    Engine b(plain);
    EXPECT_EQ(engine::ProjectSettings::Get().LayerIndex("Bounce"), -1);
    EXPECT_EQ(engine::PerEngine<Tally>().n, 0);
    engine::PerEngine<Tally>().n = 9;
  }
  // The first engine runs again with what it had.
  EXPECT_EQ(engine::ProjectSettings::Get().LayerIndex("Bounce"), 8);
  EXPECT_EQ(engine::PerEngine<Tally>().n, 5);
}

}  // namespace
