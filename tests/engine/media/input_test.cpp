/*
 * Checks how key, mouse and wheel events turn into the state that game code reads during a frame,
 * and how key and pointer mode names are parsed. Events are handed to Input between frames and
 * show up in the next one. Each test therefore feeds events, runs a frame, and then reads keys or
 * axes. The down and up flags and the movement axes last for one frame, while a held key persists
 * until it is released.
 */
#include <gtest/gtest.h>

#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "media_fixture.h"

using engine::Input;
using engine::KeyCode;

namespace {

class InputTest : public mt::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    Start();
  }
  void Frame() { e_->Frame(1.f / 60); }
  // The three answers for one key are compared together, so an unexpected extra flag fails as well
  // as a missing one.
  struct Seen {
    bool down, held, up;
    bool operator==(const Seen&) const = default;
  };
  static Seen Read(KeyCode k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }
};

TEST_F(InputTest, KeyDownHeldUpAcrossFrames) {
  // Nothing is read before the frame runs: the press becomes visible through Frame.
  Input::PressKey(KeyCode::Space);
  Frame();
  EXPECT_EQ(Read(KeyCode::Space), (Seen{true, true, false}));
  Frame();
  EXPECT_EQ(Read(KeyCode::Space), (Seen{false, true, false}));
  Input::ReleaseKey(KeyCode::Space);
  Frame();
  EXPECT_EQ(Read(KeyCode::Space), (Seen{false, false, true}));
  Frame();
  EXPECT_EQ(Read(KeyCode::Space), (Seen{false, false, false}));
}

// Both edges can be reported in one frame. Whether the key then counts as held depends on the last
// event, and repeated presses or stray releases add no edge.
TEST_F(InputTest, PressAndReleaseWithinOneFrame) {
  struct Case {
    bool heldBefore;
    bool pressFirst;
    Seen expect;
  } cases[] = {
      {false, true, {true, false, true}},   // a tap: down and up in one frame
      {true, false, {true, true, true}},    // released and pressed again: still held
      {true, true, {false, false, true}},   // a press of a held key, then its release
      {false, false, {true, true, false}},  // a stray release, then a press
  };
  for (const Case& c : cases) {
    // The second case ends with the key held, so each round first releases it and runs a frame to
    // use up that release.
    Input::ReleaseKey(KeyCode::E);
    Frame();
    if (c.heldBefore) {
      Input::PressKey(KeyCode::E);
      Frame();
    }
    if (c.pressFirst) {
      Input::PressKey(KeyCode::E);
      Input::ReleaseKey(KeyCode::E);
    } else {
      Input::ReleaseKey(KeyCode::E);
      Input::PressKey(KeyCode::E);
    }
    Frame();
    EXPECT_EQ(Read(KeyCode::E), c.expect) << "held before " << c.heldBefore << ", press first " << c.pressFirst;
  }
}

TEST_F(InputTest, AxesFromKeysMouseAndWheel) {
  Input::PressKey(KeyCode::A);
  Input::PressKey(KeyCode::UpArrow);
  // Gives the pointer a starting position one frame early, so the movement measured next is only
  // the step from there.
  Input::SetMousePosition({100, 200});
  Frame();
  Input::SetMousePosition({130, 190});
  Input::Scroll(1);
  Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), -1);
  EXPECT_EQ(Input::GetAxis("Vertical"), 1);
  // 30 pixels to the right read as 3 and 10 pixels down as -1: a tenth per pixel. One wheel step
  // reads as 0.1.
  EXPECT_NEAR(Input::GetAxis("Mouse X"), 3, 1e-5);
  EXPECT_NEAR(Input::GetAxis("Mouse Y"), -1, 1e-5);
  EXPECT_NEAR(Input::GetAxis("Mouse ScrollWheel"), 0.1f, 1e-6);
  EXPECT_EQ(Input::mousePosition(), (engine::Vec3{130, 190, 0}));
  Input::PressKey(KeyCode::RightArrow);  // both directions held cancel out
  Frame();
  EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
  // The mouse did not move in this frame, so the earlier movement must not linger.
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
  EXPECT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0);

  // A locked pointer still reports movement but stays put.
  engine::Cursor::SetLockState(engine::CursorLockMode::Locked);
  Input::MoveMouse({-20, 0});
  Frame();
  EXPECT_NEAR(Input::GetAxis("Mouse X"), -2, 1e-5);
  EXPECT_EQ(Input::mousePosition(), (engine::Vec3{130, 190, 0}));

  // An unknown axis reads as 0, and asking again adds no second error.
  EXPECT_EQ(Input::GetAxis("Jump"), 0);
  EXPECT_EQ(Input::GetAxis("Jump"), 0);
  EXPECT_EQ(Errors().size(), 1u);  // reported once
}

TEST_F(InputTest, KeyNamesAndPointerModeFromSceneData) {
  KeyCode k;
  ASSERT_TRUE(engine::ParseKeyCode("Left Shift", k));
  EXPECT_EQ(k, KeyCode::LeftShift);
  // Some names are aliases: "back" stands for the Escape key.
  ASSERT_TRUE(engine::ParseKeyCode("back", k));
  EXPECT_EQ(k, KeyCode::Escape);
  EXPECT_FALSE(engine::ParseKeyCode("hyper", k));

  engine::LoadContext ctx;
  std::string err;
  engine::CursorLockMode m{};
  EXPECT_TRUE(engine::FieldCodec<engine::CursorLockMode>::Decode("confined", m, ctx, err));
  EXPECT_EQ(m, engine::CursorLockMode::Confined);
  EXPECT_FALSE(engine::FieldCodec<engine::CursorLockMode>::Decode("grabbed", m, ctx, err));
  EXPECT_NE(err.find("grabbed"), std::string::npos);
  // The mode must be given by name; a number is refused.
  EXPECT_FALSE(engine::FieldCodec<engine::CursorLockMode>::Decode(2, m, ctx, err));
}

}  // namespace
