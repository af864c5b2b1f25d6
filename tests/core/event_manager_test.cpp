/*
 * Checks the event bus and the registry of global objects that owns it by comparing journals: each
 * probe appends its name when called, so one list shows both who was called and in what order. The
 * fixture releases the registry before each test, and the next use of bus() creates a new bus. Log
 * messages are collected from the engine's trace. Several tests change the registrations, or
 * release the bus itself, from inside a handler to fix what happens to a dispatch already under
 * way.
 */
#include "core/event_manager.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"

namespace {

// Records every call in a shared journal and runs an optional action inside its handler.
struct Probe : IClientEventListener {
  Probe(std::string n, std::vector<std::string>& j) : name(std::move(n)), journal(j) {}
  void OnClientEventHandler(ClientEventType, const ClientEventParams&) override {
    // The name is noted before the action runs, so a handler that throws still shows up in the
    // journal.
    journal.push_back(name);
    if (action) action();
  }
  std::string ListenerName() const override { return name; }
  std::string name;
  std::vector<std::string>& journal;
  std::function<void()> action;
};

// Both members are static, so they outlive the object and can be read after a release.
struct Counted : GlobalObject<Counted> {
  void Init() override {
    ++inits;
    // Asks for the instance while it is still initialising: it must already be registered, or this
    // call would start creating another one.
    sameDuringInit = &GlobalObject<Counted>::Instance() == this;
  }
  static inline int inits = 0;
  static inline bool sameDuringInit = false;
};

class EventManagerTest : public ::testing::Test {
 protected:
  // The release comes first because global objects outlive a single test, and listeners left from
  // an earlier one would point at destroyed probes.
  void SetUp() override {
    GlobalObjectManager::Release();  // a fresh bus per test
    engine::Log::SetStderr(false);
    logs_ = engine_.trace().AddListener([this](const nlohmann::json& e) {
      if (e["type"] == "log") logs.push_back(e["message"].get<std::string>());
    });
  }
  // Looked up on every call and never stored, because a release destroys the bus and a kept
  // reference would dangle.
  EventManager& bus() { return GlobalObject<EventManager>::Instance(); }
  void Dispatch(ClientEventType t = ClientEventType::ShowBanner) { bus().DispatchClientEvent(t, {}); }

  engine::Engine engine_;
  int logs_ = 0;
  std::vector<std::string> logs;
  std::vector<std::string> journal;
  Probe a{"A", journal}, b{"B", journal}, c{"C", journal}, d{"D", journal};
};

TEST_F(EventManagerTest, InstanceIsCreatedOnceAndRetained) {
  // Compared as a difference, so global objects that already exist do not matter.
  size_t before = GlobalObjectManager::globalObjectCount();
  Counted& first = Counted::Instance();
  EXPECT_EQ(&first, &Counted::Instance());
  EXPECT_EQ(Counted::inits, 1);
  EXPECT_TRUE(Counted::sameDuringInit);
  EXPECT_EQ(GlobalObjectManager::globalObjectCount(), before + 1);

  GlobalObjectManager::Release();
  EXPECT_FALSE(Counted::HasInstance());
  EXPECT_EQ(GlobalObjectManager::globalObjectCount(), 0u);
  Counted::Instance();
  // The count goes from 1 to 2 because the release destroyed the first object and this call had to
  // initialise a new one.
  EXPECT_EQ(Counted::inits, 2);
}

TEST_F(EventManagerTest, DispatchCallsNewestFirstAndUnknownTypeDoesNothing) {
  // Asking whether an instance exists must not create one; the dispatch below does, through bus().
  EXPECT_FALSE(EventManager::HasInstance());
  Dispatch(ClientEventType::ReturnGame);  // nobody registered: nothing, but the bus exists
  EXPECT_TRUE(EventManager::HasInstance());

  for (Probe* p : {&a, &b, &c}) bus().RegisterClientEventListener(ClientEventType::ShowBanner, p);
  Dispatch();
  EXPECT_EQ(journal, (std::vector<std::string>{"C", "B", "A"}));
  journal.clear();
  Dispatch(ClientEventType::HideBanner);
  EXPECT_TRUE(journal.empty());
}

// A duplicate is the same listener for the same event type. The third call uses another type, so
// it is a registration of its own and adds no message.
TEST_F(EventManagerTest, DuplicateRegistrationLogsOnceAndChangesNothing) {
  bus().RegisterClientEventListener(ClientEventType::ShowBanner, &a);
  bus().RegisterClientEventListener(ClientEventType::ShowBanner, &a);
  bus().RegisterClientEventListener(ClientEventType::HideBanner, &a);
  EXPECT_EQ(bus().Listeners(ClientEventType::ShowBanner).size(), 1u);
  EXPECT_EQ(bus().Listeners(ClientEventType::HideBanner).size(), 1u);
  EXPECT_EQ(logs, (std::vector<std::string>{"The listener(A) has been registered for Client Event(ShowBanner)."}));
}

// Removing something that is not registered is silent: the size stays 2 after both misses, and no
// log message appears by the end.
TEST_F(EventManagerTest, UnregisterRemovesOnlyTheFirstMatchOfThatType) {
  bus().RegisterClientEventListener(ClientEventType::ShowBanner, &a);
  bus().RegisterClientEventListener(ClientEventType::ShowBanner, &b);
  bus().UnRegisterClientEventListener(ClientEventType::HideBanner, &a);  // other type: nothing
  bus().UnRegisterClientEventListener(ClientEventType::ShowBanner, &c);  // not registered
  EXPECT_EQ(bus().Listeners(ClientEventType::ShowBanner).size(), 2u);
  bus().UnRegisterClientEventListener(ClientEventType::ShowBanner, &a);
  EXPECT_EQ(bus().Listeners(ClientEventType::ShowBanner), (std::vector<IClientEventListener*>{&b}));
  EXPECT_TRUE(logs.empty());
}

// In the first round C adds D and B removes itself, yet A still gets its turn and D is not called.
// That leaves A, C and D, so the second round, newest first, runs D, C, A.
TEST_F(EventManagerTest, ChangesDuringDispatch) {
  for (Probe* p : {&a, &b, &c}) bus().RegisterClientEventListener(ClientEventType::ShowBanner, p);
  b.action = [&] { bus().UnRegisterClientEventListener(ClientEventType::ShowBanner, &b); };
  c.action = [&] { bus().RegisterClientEventListener(ClientEventType::ShowBanner, &d); };
  Dispatch();
  EXPECT_EQ(journal, (std::vector<std::string>{"C", "B", "A"}));  // D waits for the next one
  journal.clear();
  // Without this C would register D a second time in the next round.
  c.action = nullptr;
  Dispatch();
  EXPECT_EQ(journal, (std::vector<std::string>{"D", "C", "A"}));
}

// C is the newest and runs first; its handler leaves only C in the list, so the dispatch finds no
// entry where B stood and throws. Compare the test above, where a handler removes just itself and
// the round goes on.
TEST_F(EventManagerTest, RemovingTooManyDuringDispatchStopsWithOutOfRange) {
  for (Probe* p : {&a, &b, &c}) bus().RegisterClientEventListener(ClientEventType::ShowBanner, p);
  c.action = [&] {
    bus().UnRegisterClientEventListener(ClientEventType::ShowBanner, &a);
    bus().UnRegisterClientEventListener(ClientEventType::ShowBanner, &b);
  };
  EXPECT_THROW(Dispatch(), std::out_of_range);
  EXPECT_EQ(journal, (std::vector<std::string>{"C"}));
}

TEST_F(EventManagerTest, ReleasingEveryGlobalObjectFromAHandlerEndsThatDispatchSafely) {
  for (Probe* p : {&a, &b, &c}) bus().RegisterClientEventListener(ClientEventType::ShowBanner, p);
  // Destroys the bus while its own dispatch is still on the call stack; A, next in turn, must not
  // be called.
  b.action = [] { GlobalObjectManager::Release(); };
  Dispatch();
  EXPECT_EQ(journal, (std::vector<std::string>{"C", "B"}));  // the released bus calls no one more
  EXPECT_FALSE(EventManager::HasInstance());
  journal.clear();
  Dispatch();  // a fresh bus, nobody registered
  EXPECT_TRUE(journal.empty());
}

// B runs first and throws: the exception reaches the caller of the dispatch, and A is skipped.
TEST_F(EventManagerTest, HandlerFailurePassesToTheRaiser) {
  bus().RegisterClientEventListener(ClientEventType::ShowBanner, &a);
  bus().RegisterClientEventListener(ClientEventType::ShowBanner, &b);
  b.action = [] { throw std::runtime_error("boom"); };
  EXPECT_THROW(Dispatch(), std::runtime_error);
  EXPECT_EQ(journal, (std::vector<std::string>{"B"}));
}

TEST(GlobalObjectManagerTest, ReleaseDestroysRetainedSceneObjects) {
  engine::Engine e;
  engine::GameObject* kept = e.CreateObject("Kept");
  GlobalObjectManager::Retain(kept);
  EXPECT_EQ(kept->scene(), engine::GameObject::kPersistentScene);
  engine::Ref<engine::GameObject> ref(kept);
  GlobalObjectManager::Release();
  // The destruction is only checked after a frame has run; the reference then tests false although
  // the object was once valid.
  e.RunFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(GlobalObjectManager::gameObjectCount(), 0u);
}

}  // namespace
