// The tutorial hand (looks, following fingers and the mouse, surviving loads) and the
// multi-image button (tinting every image, plain colours, white for unknown states).
#include <gtest/gtest.h>

#include "../ads/ads_world.h"
#include "engine/input/cursor.h"
#include "engine/input/input.h"
#include "engine/input/touch.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "ui/hand_display.h"
#include "ui/multi_image_button.h"
#include "ui/tips_show.h"

namespace {

using json = nlohmann::json;
using engine::Vec2;
using engine::Vec3;

// The scene has a canvas carrying HandDisplay and a child whose image and rectangle it controls.
// The raw pointers stay valid only while those objects live.
class Hand : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both anchors sit at 0,0, so anchoredPosition can be compared directly with mouse and touch
    // coordinates.
    w.Place({{"objects",
              {{{"id", "canvas"}, {"name", "HandCanvas"}, {"components", {{{"type", "HandDisplay"}, {"settings",
                  {{"hand", "@hand"}, {"handImg", "@hand"}, {"noTouchSprite", "ui/hand_idle.png"}, {"touchSprite", "ui/hand_pressed.png"}}}}}},
                {"children", {{{"id", "hand"}, {"name", "Hand"}, {"components", {{{"type", "RectTransform"}, {"settings", {{"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}}}},
                                                                                 {{"type", "Image"}}}}}}}}}}});
    // Set before the first frame, so the idle position is already known when the tests begin.
    engine::Input::SetMousePosition({10, 20});
    w.e.RunFrames(1);
    display = w.e.Find("HandCanvas")->GetComponent<HandDisplay>();
    rect = w.e.Find("Hand")->GetComponent<engine::RectTransform>();
    img = w.e.Find("Hand")->GetComponent<engine::Image>();
  }
  void Frame() { w.e.RunFrames(1); }
  AdsWorld w;
  HandDisplay* display = nullptr;
  engine::RectTransform* rect = nullptr;
  engine::Image* img = nullptr;
};

// The negative x scale mirrors the hand in both looks, and touching halves its size from 4 to 2.
TEST_F(Hand, LooksFollowFingersAndTheMouse) {
  EXPECT_FALSE(engine::Cursor::visible());
  EXPECT_EQ(rect->transform().localScale(), Vec3(-4, 4, 4));
  EXPECT_EQ(img->sprite, "ui/hand_idle.png");
  EXPECT_EQ(rect->anchoredPosition, Vec2(10, 20)) << "idle: at the mouse";

  engine::Touch::Down(0, {100, 200});
  Frame();
  EXPECT_TRUE(display->isTouching);
  EXPECT_EQ(rect->transform().localScale(), Vec3(-2, 2, 2));
  EXPECT_EQ(img->sprite, "ui/hand_pressed.png");
  EXPECT_EQ(rect->anchoredPosition, Vec2(100, 200));
  // Finger 0 moves to 120,220 while finger 1 lands at 300,400. Both are applied in the same frame,
  // so the position of the higher index remains.
  engine::Touch::Down(1, {300, 400});
  engine::Touch::Move(0, {120, 220});
  Frame();
  EXPECT_EQ(rect->anchoredPosition, Vec2(300, 400)) << "every touching finger moves it, by index: the last wins";

  engine::Input::SetMousePosition({5, 6});
  // Finger 1 stays down on purpose, to show that isTouching is a single flag and not a count of
  // fingers.
  engine::Touch::Up(0, {120, 220});
  Frame();
  EXPECT_FALSE(display->isTouching) << "the first finger-up ends the touching look though a finger still touches";
  EXPECT_EQ(rect->transform().localScale(), Vec3(-4, 4, 4));
  EXPECT_EQ(img->sprite, "ui/hand_idle.png");
  // The look is checked after the frame with the finger-up, and the return to the mouse position
  // one frame later.
  Frame();
  EXPECT_EQ(rect->anchoredPosition, Vec2(5, 6)) << "not touching: the mouse again, though finger 1 still updates";
}

TEST_F(Hand, SurvivesLoadsAndLetsGoOfFingersWhenDestroyed) {
  EXPECT_EQ(display->gameObject().scene(), engine::GameObject::kPersistentScene);
  // Compared as a difference, so other subscribers to the finger event do not disturb the check.
  int before = engine::Touch::OnFingerDown().count();
  w.e.Destroy(&display->gameObject());
  Frame();
  EXPECT_EQ(engine::Touch::OnFingerDown().count(), before - 1);
}

// Builds a button whose tint goes to two separate images, listed in a companion component on the
// same object.
class Multi : public ::testing::Test {
 protected:
  // A button with its face and icon as the companion's images.
  MultiImageButton* Place(json colors, bool interactable = true) {
    // Face and icon are not children of the button; the link is the companion's targetImages list
    // alone.
    w.Place({{"objects",
              {{{"id", "face"}, {"name", "Face"}, {"components", {{{"type", "Image"}}}}},
               {{"id", "icon"}, {"name", "Icon"}, {"components", {{{"type", "Image"}}}}},
               {{"id", "b"}, {"name", "Next"},
                {"components", {{{"type", "MultiImageTargetGraphics"}, {"settings", {{"targetImages", {"@face", "@icon"}}}}},
                                {{"type", "MultiImageButton"}, {"settings", {{"colors", colors}, {"interactable", interactable}}}}}}}}}});
    face = w.e.Find("Face")->GetComponent<engine::Image>();
    icon = w.e.Find("Icon")->GetComponent<engine::Image>();
    return w.e.Find("Next")->GetComponent<MultiImageButton>();
  }
  AdsWorld w;
  engine::Image* face = nullptr;
  engine::Image* icon = nullptr;
};

// The fade is set to a full second, yet one frame is enough, so the starting state is applied
// without fading.
TEST_F(Multi, DisabledButtonTakesTheDisabledColourAtOnce) {
  Place({{"disabledColor", {0.2, 0.3, 0.4, 0.5}}, {"fadeDuration", 1.0}}, false);
  w.e.RunFrames(1);
  for (auto* i : {face, icon}) EXPECT_EQ(i->tintColor(), engine::Color(0.2f, 0.3f, 0.4f, 0.5f));
}

TEST_F(Multi, PlainColoursFadedInUnscaledTimeWhiteForUnknownStates) {
  MultiImageButton* b = Place({{"pressedColor", {0.5, 0.5, 0.5, 1}}, {"colorMultiplier", 2.0}, {"fadeDuration", 0.5}});
  w.e.RunFrames(1);
  for (auto* i : {face, icon}) EXPECT_EQ(i->tintColor(), engine::Color(1, 1, 1, 1));
  // Stops scaled time, so any progress of the fade must come from unscaled time.
  engine::Time::SetTimeScale(0);
  b->PointerDown();
  // With a multiplier of 2 the target would be 1.0 if it were applied; 0.5 shows it is ignored.
  for (auto* i : {face, icon}) EXPECT_EQ(i->targetTintColor(), engine::Color(0.5f, 0.5f, 0.5f, 1)) << "no multiplier";
  // Half of the 0.5 second fade from 1 to 0.5 gives 1 - 0.5 * 0.5 = 0.75. The next 0.3 seconds
  // bring the total to 0.55, past the end.
  w.e.RunSeconds(0.25);
  EXPECT_NEAR(face->tintColor().r, 0.75f, 0.02f) << "halfway, though the game is paused";
  w.e.RunSeconds(0.3);
  EXPECT_EQ(icon->tintColor(), engine::Color(0.5f, 0.5f, 0.5f, 1));
  // 9 is cast to a state the button does not know. The second argument asks for an instant change,
  // so white is expected without running a frame.
  b->DoStateTransition(static_cast<engine::SelectionState>(9), true);
  for (auto* i : {face, icon}) EXPECT_EQ(i->tintColor(), engine::Color(1, 1, 1, 1));
  // The time scale is global and would otherwise stay at 0 for the tests that follow.
  engine::Time::SetTimeScale(1);
}

TEST_F(Multi, ReadsTheListOnceAndLogsReplacements) {
  MultiImageButton* b = Place(json::object());
  // The button takes its image list during this frame, so replacing the companion's list
  // afterwards must not change what it tints.
  w.e.RunFrames(1);
  auto* companion = w.e.Find("Next")->GetComponent<MultiImageTargetGraphics>();
  std::vector<engine::Ref<engine::Image>> onlyIcon{icon};
  companion->SetTargetImages(&onlyIcon);
  // A null list is accepted and empties the companion, which logs the prefix with nothing behind
  // it.
  companion->SetTargetImages(nullptr);
  EXPECT_EQ(w.Logs(), (std::vector<std::string>{"Added images: Image[]", "Added images: "}));
  EXPECT_TRUE(companion->GetTargetImages().empty());
  b->SetInteractable(false);
  // Long enough for the default fade to finish, so the colours can be compared exactly.
  w.e.RunSeconds(0.2);
  for (auto* i : {face, icon}) EXPECT_EQ(i->tintColor(), b->colors.disabledColor) << "the button keeps the list it took";
}

TEST(Tips, HideTenSecondsAfterTheRoutineStarts) {
  AdsWorld w;
  w.Place({{"objects", {{{"name", "Tip"}, {"components", {{{"type", "TipsShow"}}}}}}}});
  // Twelve seconds exceed the ten second delay, so a routine that started by itself would already
  // have hidden the tip.
  w.e.RunSeconds(12);
  ASSERT_TRUE(w.e.Find("Tip")) << "nothing starts the routine by itself";
  w.e.Find("Tip")->GetComponent<TipsShow>()->StartHide();
  // 9.9 seconds is just short of the delay, and 0.2 more makes 10.1, so the two checks bracket the
  // ten second mark.
  w.e.RunSeconds(9.9);
  EXPECT_TRUE(w.e.Find("Tip"));
  w.e.RunSeconds(0.2);
  EXPECT_FALSE(w.e.Find("Tip"));
}

}  // namespace
