// Lifecycle order, deferred destruction, removal of one component, weak references, and
// exceptions in callbacks.
#include <gtest/gtest.h>

#include <functional>

#include "engine/runtime/application.h"
#include "runtime_fixture.h"

namespace lifecycle_test {

using engine::Engine;
using engine::GameObject;
using rt::Heard;
using rt::Recorder;
using Log = std::vector<std::string>;

// Puts a divider into the same list the recorders write to, so an expected log shows which hooks
// ran inside a call and which waited for a later frame.
void Mark(const std::string& m = "") { Heard().push_back("|" + m); }

// An inactive object gets its recorder without any hook; `labels` name several recorders.
std::vector<Recorder*> AddInactive(GameObject* o, std::vector<std::string> labels = {""}) {
  // Deactivating comes first because adding to an active object runs create and enable inside
  // AddComponent, before the caller could set a label or any other field that those hooks use.
  o->SetActive(false);
  std::vector<Recorder*> out;
  for (auto& l : labels) {
    out.push_back(o->AddComponent<Recorder>());
    out.back()->label = l;
  }
  return out;
}

struct LifecycleCase {
  const char* name;
  std::function<void(Engine&)> act;
  Log expected;
};

class Lifecycle : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(Lifecycle, HooksInOrder) {
  Heard().clear();
  engine::Log::SetStderr(false);
  {
    // The engine lives in its own block, so its shutdown hooks land in the log after "|end" and
    // are cut off below.
    Engine e;
    GetParam().act(e);
    Mark("end");
  }
  Log heard = Heard();
  // Shutdown hooks are another test's business.
  heard.resize(std::find(heard.begin(), heard.end(), "|end") - heard.begin());
  EXPECT_EQ(heard, GetParam().expected);
}

const float kDt = 1.f / 60;

INSTANTIATE_TEST_SUITE_P(
    Table, Lifecycle,
    ::testing::Values(
        LifecycleCase{"ActiveObjectCreatedAtOnceFirstFrameOnce",
                      [](Engine& e) {
                        // On an active object create and enable run inside AddComponent, before
                        // the first divider. The first-frame hook waits for Frame, and the second
                        // frame adds nothing.
                        e.CreateObject("A")->AddComponent<Recorder>();
                        Mark();
                        e.Frame(kDt);
                        Mark();
                        e.Frame(kDt);
                      },
                      {"A:create", "A:enable", "|", "A:first", "|"}},
        LifecycleCase{"InactiveObjectCreatedOnFirstActivation",
                      [](Engine& e) {
                        GameObject* o = e.CreateObject("A");
                        AddInactive(o);
                        // A whole frame passes without a hook, since the object is inactive.
                        // SetActive then runs create and enable before it returns, and only the
                        // first-frame hook is left for the next frame.
                        e.Frame(kDt);
                        Mark();
                        o->SetActive(true);
                        Mark();
                        e.Frame(kDt);
                      },
                      {"|", "A:create", "A:enable", "|", "A:first"}},
        LifecycleCase{"ChildOfInactiveParentCreatedWhenParentActivates",
                      [](Engine& e) {
                        GameObject* p = e.CreateObject("P");
                        p->SetActive(false);
                        // C is not switched off itself, but its parent is, and that is enough to
                        // hold its hooks back. P has no recorder, so only C is heard.
                        e.CreateObject("C", p)->AddComponent<Recorder>();
                        Mark();
                        p->SetActive(true);
                      },
                      {"|", "C:create", "C:enable"}},
        LifecycleCase{"DeactivateAndReactivateNeverCreatesOrStartsTwice",
                      [](Engine& e) {
                        GameObject* o = e.CreateObject("A");
                        o->AddComponent<Recorder>();
                        e.Frame(kDt);
                        Mark();
                        // Both switches take effect at once, so disable and enable are heard
                        // although no frame runs between them. Create and first have been used up
                        // and do not come again.
                        o->SetActive(false);
                        o->SetActive(true);
                        e.Frame(kDt);
                      },
                      {"A:create", "A:enable", "A:first", "|", "A:disable", "A:enable"}},
        LifecycleCase{"DisabledComponentWaitsForEnableBeforeFirstFrame",
                      [](Engine& e) {
                        GameObject* o = e.CreateObject("A");
                        Recorder* r = AddInactive(o)[0];
                        // Disabled while still inactive, so activation brings create but not
                        // enable: create depends on the object being active, enable and first also
                        // on the component being enabled.
                        r->SetEnabled(false);
                        o->SetActive(true);
                        e.Frame(kDt);
                        Mark();
                        r->SetEnabled(true);
                        e.Frame(kDt);
                        e.Frame(kDt);
                      },
                      {"A:create", "|", "A:enable", "A:first"}},
        LifecycleCase{"DisabledBeforeFirstFrameStillStartsOnce",
                      [](Engine& e) {
                        Recorder* r = e.CreateObject("A")->AddComponent<Recorder>();
                        // Enable has already run inside AddComponent, so this is heard as a
                        // disable. The frame that follows must not use up the first-frame hook,
                        // which is still owed after the component is enabled again.
                        r->SetEnabled(false);
                        e.Frame(kDt);
                        r->SetEnabled(true);
                        e.Frame(kDt);
                        e.Frame(kDt);
                      },
                      {"A:create", "A:enable", "A:disable", "A:enable", "A:first"}},
        LifecycleCase{"DestroyIsDeferredAndDisablesFirst",
                      [](Engine& e) {
                        GameObject* o = e.CreateObject("A");
                        o->AddComponent<Recorder>();
                        // Destroy itself runs no hook, which is why "|asked" comes before the
                        // disable. The frame then tears the object down without the first-frame
                        // hook that was due.
                        e.Destroy(o);
                        Mark("asked");
                        e.Frame(kDt);
                      },
                      // No callback reaches it once the destroy is asked for; the destroy's own do.
                      {"A:create", "A:enable", "|asked", "A:disable", "A:destroyed"}},
        LifecycleCase{"DestroyDisabledComponentOnlyDestroyed",
                      [](Engine& e) {
                        GameObject* o = e.CreateObject("A");
                        // SetEnabled has already produced the disable, so teardown does not repeat
                        // it and only the destroyed hook is left.
                        o->AddComponent<Recorder>()->SetEnabled(false);
                        e.Destroy(o);
                        e.Frame(kDt);
                      },
                      {"A:create", "A:enable", "A:disable", "A:destroyed"}},
        LifecycleCase{"NeverActivatedObjectHearsNothingOnDestroy",
                      [](Engine& e) {
                        GameObject* o = e.CreateObject("A");
                        AddInactive(o);
                        // Teardown hooks answer an earlier create. This recorder never had one, so
                        // the log stays empty.
                        e.Destroy(o);
                        e.Frame(kDt);
                      },
                      {}},
        LifecycleCase{"DestroyParentTearsDownChildren",
                      [](Engine& e) {
                        GameObject* p = e.CreateObject("P");
                        p->AddComponent<Recorder>();
                        e.CreateObject("C", p)->AddComponent<Recorder>();
                        Mark();
                        // Teardown goes in two passes, parent before child in each: everything is
                        // disabled first, then everything hears destroyed. When P hears destroyed,
                        // C is already disabled.
                        e.Destroy(p);
                        e.Frame(kDt);
                      },
                      {"P:create", "P:enable", "C:create", "C:enable", "|", "P:disable", "C:disable",
                       "P:destroyed", "C:destroyed"}},
        LifecycleCase{"RemovingOneComponentLeavesTheOthers",
                      [](Engine& e) {
                        GameObject* o = e.CreateObject("A");
                        // Two recorders on one object log as A.1 and A.2. Activation finishes
                        // create and enable for the first before it turns to the second, while the
                        // first-frame hooks come later, in the frame.
                        auto rs = AddInactive(o, {"1", "2"});
                        o->SetActive(true);
                        e.Frame(kDt);
                        Mark();
                        engine::Destroy(rs[1]);
                        e.Frame(kDt);
                        Mark();
                        // After that frame rs[1] points to a freed component, so only rs[0] may
                        // still be used. The deactivation below is heard by A.1 alone.
                        EXPECT_EQ(o->GetComponents<Recorder>(), std::vector<Recorder*>{rs[0]});
                        o->SetActive(false);
                      },
                      {"A.1:create", "A.1:enable", "A.2:create", "A.2:enable", "A.1:first", "A.2:first", "|",
                       "A.2:disable", "A.2:destroyed", "|", "A.1:disable"}},
        LifecycleCase{"QuitHeardOnceAtEndOfTheFrameThatAsked",
                      [](Engine& e) {
                        Recorder* r = e.CreateObject("A")->AddComponent<Recorder>();
                        // Three frames of 1/60 s reach 0.05 s, so the call fires in the third and
                        // RunFrames stops there instead of going on to 100.
                        r->Schedule([] { engine::Application::Quit(); }, 0.05f);
                        e.RunFrames(100, kDt);
                        Mark();
                        EXPECT_EQ(e.time().frameCount, 3);  // the loop ended after that frame
                        // The quit was already told when the loop ended, so asking again must not
                        // add a second "A:quit".
                        e.NotifyQuit();
                      },
                      {"A:create", "A:enable", "A:first", "A:quit", "|"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Frame and step hooks reach only the components that have them, in creation order, each
// frame for as long as they live, wherever components without them sit in between; one that
// has only one of the two hooks gets that one, in its own phase, and never the other.
class Ticker : public engine::Component {
 public:
  void EveryFrame() override { Heard().push_back(gameObject().name() + ":frame"); }
  void EveryPhysicsStep() override { Heard().push_back(gameObject().name() + ":step"); }
};
class FrameOnly : public engine::Component {
 public:
  void EveryFrame() override { Heard().push_back(gameObject().name() + ":frame"); }
};
class StepOnly : public engine::Component {
 public:
  void EveryPhysicsStep() override { Heard().push_back(gameObject().name() + ":step"); }
};
// Has neither hook. Placed between the others, it shows that leaving a component out does not
// shift or skip its neighbours.
class Quiet : public engine::Component {};

TEST(FrameHooks, ReachEveryComponentThatHasThemInCreationOrder) {
  Heard().clear();
  Engine e;
  const float dt = e.time().fixedDeltaTime;  // one step a frame
  e.CreateObject("Q1")->AddComponent<Quiet>();
  GameObject* a = e.CreateObject("A");
  a->AddComponent<Ticker>();
  e.CreateObject("F")->AddComponent<FrameOnly>();
  Quiet* q2 = e.CreateObject("Q2")->AddComponent<Quiet>();
  e.CreateObject("S")->AddComponent<StepOnly>();
  Ticker* b = e.CreateObject("B")->AddComponent<Ticker>();
  e.CreateObject("C")->AddComponent<Ticker>();
  // All steps of a frame come before its frame hooks, so each of these two frames logs eight
  // entries: steps of A, S, B and C, then frames of A, F, B and C.
  e.Frame(dt);
  e.Frame(dt);
  Mark();
  engine::Destroy(b);   // freed at the end of the frame
  engine::Destroy(q2);  // a component already left out
  e.Frame(dt);
  // A is silent from the next frame on, although it is only freed at the end of it. D exists
  // before that frame starts, so it gets both hooks in it, last in order because it was created
  // last.
  e.Destroy(a);
  e.CreateObject("D")->AddComponent<Ticker>();
  e.Frame(dt);
  Mark();
  e.Frame(dt);
  EXPECT_EQ(Heard(), (Log{"A:step", "S:step", "B:step", "C:step", "A:frame", "F:frame", "B:frame", "C:frame",
                          "A:step", "S:step", "B:step", "C:step", "A:frame", "F:frame", "B:frame", "C:frame", "|",
                          "A:step", "S:step", "C:step", "A:frame", "F:frame", "C:frame",
                          "S:step", "C:step", "D:step", "F:frame", "C:frame", "D:frame", "|",
                          "S:step", "C:step", "D:step", "F:frame", "C:frame", "D:frame"}));
}

TEST(LifecycleShutdown, EngineEndTellsQuitThenTearsDown) {
  Heard().clear();
  {
    Engine e;
    e.CreateObject("A")->AddComponent<Recorder>();
    // Drops the create and enable entries, so only what the engine's destructor causes is
    // compared. No frame has run, hence no first-frame entry.
    Heard().clear();
  }
  EXPECT_EQ(Heard(), (Log{"A:quit", "A:disable", "A:destroyed"}));
}

// Owns an engine and, declared after it (so destroyed before it), what its listener fills.
struct World {
  struct Farewell : engine::Component {
    // Logs while the engine is being torn down, which is after `seen` is gone, because members are
    // destroyed in reverse order of declaration.
    void OnDisable() override { engine::Log::Info("bye"); }
  };
  Engine e;
  std::vector<std::string> seen;
  World() {
    // The listener captures the owner and is not removed by it, so the engine has to stop calling
    // listeners before it runs teardown hooks.
    e.trace().AddListener([this](const nlohmann::json& j) { seen.push_back(j["type"]); });
    e.CreateObject("A")->AddComponent<Farewell>();
  }
};

TEST(LifecycleShutdown, TeardownHooksNeverReachListenersOfTheOwner) {
  engine::Log::SetStderr(false);
  auto w = std::make_unique<World>();
  w->e.Frame(kDt);
  engine::Log::Info("still running");
  // Shows that the listener was connected and that one log line makes one entry. Without this, a
  // listener that heard nothing at all would pass too.
  ASSERT_EQ(w->seen.size(), 1u);
  w.reset();  // the address sanitizer would catch a write into the freed list
  engine::Log::SetStderr(true);
}

TEST(LifecycleShutdown, DestroyAfterSecondsOfGameTime) {
  Engine e;
  engine::Ref<GameObject> ref(e.CreateObject("A"));
  engine::Destroy(ref.get(), 0.5f);
  e.time().timeScale = 0.5f;  // game time runs at half speed: about one second of frames
  // 0.9 s of frames is 0.45 s of game time, short of the 0.5 s delay. The next 0.2 s brings it to
  // 0.55 s, past it.
  e.RunSeconds(0.9, 0.05f);
  EXPECT_TRUE(ref);
  e.RunSeconds(0.2, 0.05f);
  EXPECT_FALSE(ref);
}

TEST(WeakReferences, EmptyOnceTargetIsDestroyed) {
  Engine e;
  GameObject* o = e.CreateObject("A");
  engine::Ref<GameObject> obj(o);
  engine::Ref<Recorder> comp(o->AddComponent<Recorder>());
  // Made from another reference and typed as the base class, it still follows the same component
  // and must empty together with `comp`.
  engine::Ref<engine::Component> base(comp);
  e.Destroy(comp.get());
  EXPECT_TRUE(comp);  // still there until the end of the frame
  e.Frame(kDt);
  EXPECT_FALSE(comp);
  EXPECT_FALSE(base);
  EXPECT_TRUE(obj);
  e.Destroy(o);
  e.Frame(kDt);
  EXPECT_FALSE(obj);
  EXPECT_EQ(obj.get(), nullptr);
}

struct ThrowCase {
  const char* hook;
  Log expectedForA;  // A throws in `hook`; what A still hears
};

class CallbackException : public ::testing::TestWithParam<ThrowCase> {};

// B is the control: it is created after A and never throws, so its log must be the same in each
// case, whichever hook of A fails.
TEST_P(CallbackException, EndsThatCallbackOnly) {
  Heard().clear();
  Engine e;
  rt::ErrorLog errors(e);
  GameObject* a = e.CreateObject("A");
  GameObject* b = e.CreateObject("B");
  Recorder* ra = AddInactive(a)[0];
  // Set while A is still inactive. On an active object create and enable would have run before the
  // choice of failing hook was in place.
  ra->throwIn = GetParam().hook;
  ra->logFrames = true;
  AddInactive(b)[0]->logFrames = true;
  a->SetActive(true);
  b->SetActive(true);
  // Two frames show that a hook which throws is called again in the next frame. Together they are
  // also long enough for a physics step, which the "step" case needs.
  e.Frame(kDt);
  e.Frame(kDt);
  Log heardA, heardB;
  // The first letter is the object's name. No divider is written in this test, so whatever is not
  // A's belongs to B.
  for (auto& h : Heard()) (h[0] == 'A' ? heardA : heardB).push_back(h);
  EXPECT_EQ(heardA, GetParam().expectedForA);
  EXPECT_EQ(heardB, (Log{"B:create", "B:enable", "B:first", "B:frame", "B:frame"}));
  ASSERT_FALSE(errors.lines().empty());
  EXPECT_NE(errors.lines()[0].find(std::string("boom in ") + GetParam().hook), std::string::npos) << errors.All();
}

// The rows expect the same list because a failure leaves the rest of the lifecycle alone: after a
// throw in create, enable and first still follow. The recorder logs a hook before throwing in it,
// and steps do not appear in the log.
INSTANTIATE_TEST_SUITE_P(
    Hooks, CallbackException,
    ::testing::Values(ThrowCase{"create", {"A:create", "A:enable", "A:first", "A:frame", "A:frame"}},
                      ThrowCase{"enable", {"A:create", "A:enable", "A:first", "A:frame", "A:frame"}},
                      ThrowCase{"first", {"A:create", "A:enable", "A:first", "A:frame", "A:frame"}},
                      ThrowCase{"frame", {"A:create", "A:enable", "A:first", "A:frame", "A:frame"}},
                      ThrowCase{"step", {"A:create", "A:enable", "A:first", "A:frame", "A:frame"}}),
    [](const auto& info) { return std::string(info.param.hook); });

TEST(CallbackExceptionElsewhere, ScheduledCallRoutineAndMessageFailuresAreLogged) {
  Engine e;
  rt::ErrorLog errors(e);
  Recorder* r = e.CreateObject("A")->AddComponent<Recorder>();
  int ticks = 0;
  // With no delay and a 0.1 s interval, the calls due at 0, 0.1, 0.2 and 0.3 fit into 0.35 s,
  // which gives the four ticks checked below.
  r->Schedule([&] {
    ++ticks;
    throw std::runtime_error("scheduled boom");
  }, 0, 0.1f);
  struct Thrower {
    static engine::Routine Run() {
      // Suspending first makes the throw happen when the engine resumes the routine in a later
      // frame, not inside StartRoutine, where it would be the caller's exception.
      co_await engine::NextFrame{};
      throw std::runtime_error("routine boom");
    }
  };
  r->StartRoutine(Thrower::Run());
  // Add takes an integer, so the text cannot be turned into its argument. The message is logged as
  // undelivered, with its target, operation and the type mismatch.
  e.PostMessage("A", "Add", "not a number");
  e.RunSeconds(0.35, 0.05f);
  EXPECT_EQ(ticks, 4);  // the repeating call goes on after each failure
  std::string all = errors.All();
  EXPECT_NE(all.find("scheduled boom"), std::string::npos) << all;
  EXPECT_NE(all.find("routine boom"), std::string::npos) << all;
  EXPECT_NE(all.find("message A.Add not delivered: expected an integer, got a string"), std::string::npos) << all;
}

}  // namespace lifecycle_test
