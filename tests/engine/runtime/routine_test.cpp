// Routines (coroutines owned by a component), scheduled calls, time and host messages.
#include <gtest/gtest.h>

#include <thread>

#include "engine/runtime/time.h"
#include "runtime_fixture.h"

namespace routine_test {

using engine::Engine;
using rt::Recorder;

const float kDt = 1.f / 60;

// Sets a flag when the routine's frame is destroyed: proves a stopped routine is freed.
struct FrameGuard {
  // Must point to something that outlives the coroutine frame, since the destructor writes through
  // it.
  bool* freed;
  ~FrameGuard() { *freed = true; }
};

class Walker : public engine::Component {
 public:
  std::vector<std::string> steps;
  int stepsSeen = 0;
  bool freed = false;

  engine::Routine Walk() {
    FrameGuard guard{&freed};
    steps.push_back("start");
    co_await engine::NextFrame{};
    steps.push_back("frame " + std::to_string(engine::Time::frameCount()));
    co_await engine::Seconds{0.5f};
    steps.push_back("half second");
  }
  engine::Routine CountSteps() {
    for (;;) {
      co_await engine::NextPhysicsStep{};
      ++stepsSeen;
    }
  }
  // Takes a pointer because the handle does not exist until StartRoutine returns, and by then the
  // body has already run to its first wait. The handle is read after that wait, when the caller
  // has stored it.
  engine::Routine StopsItself(engine::RoutineHandle* self) {
    FrameGuard guard{&freed};
    co_await engine::NextFrame{};
    steps.push_back("before stop");
    // A coroutine cannot be destroyed while it is running, so the frame can be freed no earlier
    // than its next suspension.
    StopRoutine(*self);
    co_await engine::NextFrame{};
    steps.push_back("after stop");  // never reached
  }
};

TEST(Routines, WaitForFrameSecondsAndPhysicsSteps) {
  Engine e;
  auto* w = e.CreateObject("W")->AddComponent<Walker>();
  auto h = w->StartRoutine(w->Walk());
  EXPECT_EQ(w->steps, std::vector<std::string>{"start"});  // runs at once up to its first wait
  e.Frame(kDt);
  EXPECT_EQ(w->steps.back(), "frame 1");
  // The half second counts from frame 1, where the wait began. 0.45 s is too short; the further
  // 0.1 s below makes 0.55 s and passes it.
  e.RunSeconds(0.45, kDt);
  EXPECT_EQ(w->steps.size(), 2u);
  EXPECT_TRUE(e.IsRoutineRunning(h));
  e.RunSeconds(0.1, kDt);
  EXPECT_EQ(w->steps.back(), "half second");
  EXPECT_FALSE(e.IsRoutineRunning(h));
  EXPECT_TRUE(w->freed);

  w->StartRoutine(w->CountSteps());
  long before = e.time().physicsStepCount;
  // One second holds about 60 frames but 50 physics steps of 0.02 s, so a routine resumed per
  // frame would overshoot the expected count.
  e.RunSeconds(1.0, kDt);
  EXPECT_EQ(e.time().physicsStepCount - before, 50);
  EXPECT_EQ(w->stepsSeen, 50);  // once per physics step, not per frame
}

TEST(Routines, StopLeavesStateAsItStood) {
  Engine e;
  auto* w = e.CreateObject("W")->AddComponent<Walker>();
  auto h = w->StartRoutine(w->Walk());
  e.Frame(kDt);
  w->StopRoutine(h);
  EXPECT_FALSE(h);
  EXPECT_TRUE(w->freed);
  e.RunSeconds(1.0, kDt);
  EXPECT_EQ(w->steps, (std::vector<std::string>{"start", "frame 1"}));

  w->steps.clear();
  w->freed = false;
  engine::RoutineHandle self;
  // self is declared beforehand so that its address can be passed in, and it has to stay in scope
  // until the routine has stopped.
  self = w->StartRoutine(w->StopsItself(&self));
  e.RunFrames(3, kDt);
  EXPECT_EQ(w->steps, std::vector<std::string>{"before stop"});
  EXPECT_TRUE(w->freed);
}

TEST(Routines, StoppedWhenOwnerIsDestroyedAndRefusedWhenInactive) {
  Engine e;
  engine::Log::SetStderr(false);
  rt::ErrorLog errors(e);
  auto* o = e.CreateObject("W");
  auto* w = o->AddComponent<Walker>();
  // The flag and the counter are locals, not Walker members, because they are read after the
  // object that owns the component has been destroyed.
  bool freed = false;
  struct Loop {
    static engine::Routine Run(bool* freed, int* ticks) {
      FrameGuard g{freed};
      for (;;) {
        ++*ticks;
        co_await engine::NextFrame{};
      }
    }
  };
  int ticks = 0;
  w->StartRoutine(Loop::Run(&freed, &ticks));
  e.RunFrames(3, kDt);
  e.Destroy(o);
  e.RunFrames(3, kDt);
  EXPECT_TRUE(freed);
  EXPECT_EQ(ticks, 4);  // start and three frames: none once the destroy is asked for

  auto* idle = e.CreateObject("Idle");
  auto* w2 = idle->AddComponent<Walker>();
  idle->SetActive(false);
  // Walk() creates the coroutine before StartRoutine refuses it, but its body has not begun, so no
  // FrameGuard exists and w2->freed could not show that the frame is released.
  EXPECT_FALSE(w2->StartRoutine(w2->Walk()));  // (the leak checker proves it is freed)
  EXPECT_TRUE(w2->steps.empty());
  EXPECT_NE(errors.All().find("not started"), std::string::npos);
  engine::Log::SetStderr(true);
}

TEST(ScheduledCalls, DelayedRepeatingByNameAndCancelAll) {
  Engine e;
  auto* a = e.CreateObject("A")->AddComponent<Recorder>();
  auto* b = e.CreateObject("B")->AddComponent<Recorder>();
  std::vector<double> at;
  // Due at 0.5, 1.5 and 2.5 s: the first delay, then the interval. The run below ends at 2.61 s,
  // which gives three entries.
  a->Schedule([&] { at.push_back(engine::Time::time()); }, 0.5f, 1.0f);
  b->CallLater("Ping", 1.0f);
  e.Frame(0.01f);
  // Drops whatever the first frame recorded, so the list stays empty until Ping. Time is then 0.01
  // s; the next run reaches 0.99 s, just short of the call, and the one after it 1.01 s.
  rt::Heard().clear();
  e.RunSeconds(0.98, 0.01f);
  EXPECT_TRUE(rt::Heard().empty());
  e.RunSeconds(0.02, 0.01f);
  EXPECT_EQ(rt::Heard(), std::vector<std::string>{"B:ping"});
  e.RunSeconds(1.6, 0.01f);  // to t = 2.61
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[0], 0.5, 1e-4);
  EXPECT_NEAR(at[2], 2.5, 1e-4);

  // With no delay and a 0.25 s interval, 0.9 s has room for calls at about 0, 0.25, 0.5 and 0.75 s
  // after this point.
  b->CallRepeating("Ping", 0, 0.25f);
  a->CancelCalls();
  rt::Heard().clear();
  e.RunSeconds(0.9, 0.01f);
  EXPECT_EQ(at.size(), 3u);            // A's calls are gone
  EXPECT_EQ(rt::Heard().size(), 4u);  // B's are not
  e.Destroy(b);
  // This frame lets the destroy take effect; what it records is cleared before the silent second
  // is measured.
  e.Frame(0.01f);
  rt::Heard().clear();
  e.RunSeconds(1.0, 0.01f);
  EXPECT_TRUE(rt::Heard().empty());  // a destroyed component's calls never run
}

TEST(ScheduledCalls, UnknownOperationIsRefusedWithError) {
  Engine e;
  engine::Log::SetStderr(false);
  rt::ErrorLog errors(e);
  auto* a = e.CreateObject("A")->AddComponent<Recorder>();
  a->CallLater("Nope", 0);
  a->CallLater("Add", 0);  // takes an argument: not schedulable by name
  e.RunFrames(2, kDt);
  ASSERT_EQ(errors.lines().size(), 2u);
  EXPECT_EQ(errors.lines()[0], "cannot schedule 'Nope' on A: no such operation without arguments");
  engine::Log::SetStderr(true);
}

TEST(Time, ScaleSlowsFrameTimeAndPhysicsStepsButNotUnscaledTime) {
  engine::EngineConfig c;
  c.fixedDeltaTime = 0.02f;
  Engine e(c);
  engine::Time::SetTimeScale(0.5f);
  engine::Time::SetTargetFrameRate(30);
  // 100 frames of 0.01 s advance game time by 0.005 s each. The resulting 0.5 s holds 25 physics
  // steps of 0.02 s; unscaled time would give 50. The target rate of 30 does not alter the frame
  // length passed in here.
  e.RunSeconds(1.0, 0.01f);
  EXPECT_NEAR(engine::Time::time(), 0.5, 1e-4);
  EXPECT_NEAR(engine::Time::unscaledTime(), 1.0, 1e-4);
  EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.005f);
  EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.01f);
  EXPECT_EQ(e.time().physicsStepCount, 25);
  EXPECT_EQ(engine::Time::targetFrameRate(), 30);

  // With a zero step, a loop that subtracts the step from the time owed would never finish. The
  // count must stay at 25.
  e.time().fixedDeltaTime = 0;  // a broken setting must not hang the loop
  e.RunFrames(3, 0.01f);
  EXPECT_EQ(e.time().physicsStepCount, 25);
}

TEST(Random, SameSeedRepeatsExactly) {
  auto draw = [](uint64_t seed) {
    engine::EngineConfig c;
    c.seed = seed;
    // A new engine for each draw starts the generator again from the configured seed; sharing one
    // engine would continue the first sequence.
    Engine e(c);
    std::vector<float> v;
    for (int i = 0; i < 8; ++i) v.push_back(engine::Random::Range(0, 1000) + engine::Random::Value());
    return v;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
}

TEST(HostMessages, FromOtherThreadsDeliveredInOrderOnTheMainThread) {
  Engine e;
  engine::Log::SetStderr(false);
  rt::ErrorLog errors(e);
  auto* r = e.CreateObject("Receiver")->AddComponent<Recorder>();
  std::thread t([&] {
    for (int i = 0; i < 200; ++i) e.PostMessage("Receiver", "Say", std::to_string(i));
    e.PostMessage("Nobody", "Say", "x");
  });
  // Joining first means all 201 messages are posted before the frame, and got is not read while
  // the thread is still posting.
  t.join();
  EXPECT_TRUE(r->got.empty());  // nothing before the next frame
  e.Frame(kDt);
  ASSERT_EQ(r->got.size(), 200u);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(r->got[i], std::to_string(i));
  // An unknown receiver costs one error line and does not disturb the messages queued before it.
  EXPECT_EQ(errors.lines(), std::vector<std::string>{"message for unknown object 'Nobody' (Say) dropped"});
  engine::Log::SetStderr(true);
}

}  // namespace routine_test
