/*
 * Checks how touch reports made between frames become finger events when the engine runs a frame.
 * The fixture subscribes one handler to each of the down, update and up events and writes every
 * call as a short string in a shared list. The sequence tests hand reports to Frame and compare
 * that list with the exact order expected. The remaining tests cover rejected reports, handler
 * lifetime and the conversion from screen to world positions.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/touch.h"
#include "engine/media/camera.h"
#include "media_fixture.h"

using engine::Finger;
using engine::Touch;
using engine::Vec2;

namespace {

// The casts drop fractions, so "update:0@20,30 d10,20" means finger 0 at (20, 30) after moving
// (10, 20), in whole pixels.
std::string Fmt(const char* kind, const Finger& f) {
  return std::string(kind) + ":" + std::to_string(f.index) + "@" + std::to_string(int(f.screenPosition.x)) + "," +
         std::to_string(int(f.screenPosition.y)) + " d" + std::to_string(int(f.ScreenDelta().x)) + "," +
         std::to_string(int(f.ScreenDelta().y));
}

class TouchTest : public mt::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    Start();
    Touch::OnFingerDown().Add([this](const Finger& f) { heard.push_back(Fmt("down", f)); });
    Touch::OnFingerUpdate().Add([this](const Finger& f) { heard.push_back(Fmt("update", f)); });
    Touch::OnFingerUp().Add([this](const Finger& f) { heard.push_back(Fmt("up", f)); });
  }
  // Runs one frame after `reports` and answers what the handlers heard in it.
  std::vector<std::string> Frame(const std::function<void()>& reports = {}) {
    // Cleared before the reports run, so the result holds this frame's calls alone. It is returned
    // by value and stays valid after the next Frame.
    heard.clear();
    if (reports) reports();
    e_->Frame(1.f / 60);
    return heard;
  }
  std::vector<std::string> heard;
};

using V = std::vector<std::string>;

TEST_F(TouchTest, TwoFingersReportDownsThenUpdatesThenUpsByIndex) {
  // Finger 1 touches first, yet finger 0 is heard first: calls go by index within a phase, and
  // both downs come before the first update.
  EXPECT_EQ(Frame([] {
              Touch::Down(1, {100, 100});
              Touch::Down(0, {10, 10});
            }),
            (V{"down:0@10,10 d0,0", "down:1@100,100 d0,0", "update:0@10,10 d0,0", "update:1@100,100 d0,0"}));
  // Finger 1 made no report in this frame and still gets an update, with a zero delta.
  EXPECT_EQ(Frame([] { Touch::Move(0, {20, 30}); }), (V{"update:0@20,30 d10,20", "update:1@100,100 d0,0"}));
  // The lifted finger gets its last update at the release point, then its up.
  EXPECT_EQ(Frame([] {
              Touch::Up(1, {105, 100});
              Touch::Move(0, {25, 30});
            }),
            (V{"update:0@25,30 d5,0", "update:1@105,100 d5,0", "up:1@105,100 d5,0"}));
  EXPECT_EQ(Frame(), (V{"update:0@25,30 d0,0"}));
  EXPECT_EQ(Touch::Get().fingerCount(), 1);
  // The start position stays at the down point although the finger has since moved to (25, 30).
  EXPECT_EQ(Touch::Get().FindFinger(0)->startScreenPosition, (Vec2{10, 10}));
}

TEST_F(TouchTest, TouchesWithinOneFrameAreNotLost) {
  Frame([] { Touch::Down(0, {5, 5}); });
  // A tap inside one frame is reported in full.
  EXPECT_EQ(Frame([] {
              Touch::Down(2, {1, 1});
              Touch::Up(2, {3, 1});
            }),
            (V{"down:2@1,1 d0,0", "update:0@5,5 d0,0", "update:2@3,1 d2,0", "up:2@3,1 d2,0"}));
  // Up and down again: the second touch starts in the next frame.
  EXPECT_EQ(Frame([] {
              Touch::Up(0, {6, 5});
              Touch::Down(0, {50, 50});
            }),
            (V{"update:0@6,5 d1,0", "up:0@6,5 d1,0"}));
  // The new touch starts with a zero delta, not the (44, 45) it would have if measured from the
  // release at (6, 5).
  EXPECT_EQ(Frame(), (V{"down:0@50,50 d0,0", "update:0@50,50 d0,0"}));
}

TEST_F(TouchTest, BadReportsAreLoggedAndIgnored) {
  Frame([] {
    Touch::Move(3, {1, 1});
    Touch::Up(4, {1, 1});
    Touch::Down(-1, {1, 1});
    // The one report accepted here. The four around it each log an error: two name fingers that
    // are not down, one has a negative index and one repeats this down.
    Touch::Down(0, {1, 1});
    Touch::Down(0, {2, 2});
  });
  EXPECT_EQ(Touch::Get().fingerCount(), 1);
  auto errors = Errors();
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("move of finger 3"), std::string::npos) << errors[0];
  EXPECT_NE(errors[3].find("already down"), std::string::npos) << errors[3];
}

TEST_F(TouchTest, HandlersRemovedOrAddedWhileRaisingAndOwnersDestroyed) {
  auto& ev = Touch::OnFingerDown();
  std::vector<std::string> order;
  int b = 0, late = 0;
  // The lambda captures a by reference before Add has returned. That works because it reads a only
  // when the event is raised, after the handle has been stored.
  int a = ev.Add([&](const Finger&) {
    order.push_back("a");
    ev.Remove(a);
    ev.Remove(b);
    late = ev.Add([&](const Finger&) { order.push_back("late"); });
  });
  b = ev.Add([&](const Finger&) { order.push_back("b"); });
  auto* owner = e_->CreateObject("Owner");
  auto* comp = owner->AddComponent<engine::Camera>();
  ev.Add([&](const Finger&) { order.push_back("owned"); }, comp);

  Frame([] { Touch::Down(0, {1, 1}); });
  // "b" was removed before its turn came, and "late", added during the raise, has to wait for the
  // next one.
  EXPECT_EQ(order, (V{"a", "owned"}));

  e_->Destroy(owner);
  Frame();
  order.clear();
  Frame([] {
    Touch::Up(0, {1, 1});
    Touch::Down(1, {1, 1});
  });
  EXPECT_EQ(order, (V{"late"}));
  EXPECT_EQ(ev.count(), 2);  // the test's own handler and "late"
  // This handler has no owner and refers to the local order, so it is taken off before that vector
  // goes out of scope.
  ev.Remove(late);
}

TEST_F(TouchTest, ScaledDeltaAndWorldPosition) {
  MainCamera({0, 0, -10});
  Finger seen;
  Touch::OnFingerUpdate().Add([&](const Finger& f) { seen = f; });
  Frame([] { Touch::Down(0, {270, 480}); });
  Frame([] { Touch::Move(0, {324, 480}); });
  // 54 px on a 540-px-wide portrait screen is a tenth of the shorter side.
  EXPECT_NEAR(seen.ScaledDelta().x, 0.1f, 1e-6f);
  // The last position is (270, 480), the middle of the screen. Ten units ahead of a camera at z =
  // -10 that point is the origin.
  engine::Vec3 w = seen.GetLastWorldPosition(10);
  EXPECT_NEAR(w.x, 0, 1e-4f);
  EXPECT_NEAR(w.y, 0, 1e-4f);
  EXPECT_NEAR(w.z, 0, 1e-4f);
  engine::Vec3 back = engine::Camera::main()->WorldToScreenPoint(seen.GetWorldPosition(10));
  EXPECT_NEAR(back.x, 324, 1e-3f);
  EXPECT_NEAR(back.y, 480, 1e-3f);
}

TEST_F(TouchTest, WorldPositionWithoutCameraIsAnError) {
  Finger f;
  f.screenPosition = {1, 2};
  // Without a camera the result is the zero vector, and the error log is what tells it from a real
  // position.
  EXPECT_EQ(f.GetWorldPosition(5), (engine::Vec3{}));
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_NE(Errors()[0].find("no camera"), std::string::npos);
}

}  // namespace
