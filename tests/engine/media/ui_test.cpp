/*
 * Exercises the UI components through a running engine: clicks, label traces, button looks,
 * rectangle layout, text input, opacity and canvas scaling. Two helper components make effects
 * visible: one counts the operations bound to it in a scene, the other records the looks a button
 * asks for. Tests build objects in code or load a scene, act on them directly or by object name,
 * then check component state and the events the fixture collected. Fades advance only as frames
 * run, so the tint test counts frames to know how far a fade has come.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "media_fixture.h"

using engine::Button;
using engine::Color;
using engine::SelectionState;

namespace {

// A scene-bound click target.
class Counter : public engine::Component {
 public:
  int clicks = 0;
  std::string last;
  void Hit() { ++clicks; }
  void Say(std::string s) { last = std::move(s); }
};

// Records the look changes a button asks for.
class LookButton : public Button {
 public:
  std::vector<std::pair<SelectionState, bool>> looks;

 protected:
  // Records the request without calling the base class, so the list holds the exact sequence of
  // looks and the base transition does not run.
  void DoStateTransition(SelectionState s, bool instant) override { looks.emplace_back(s, instant); }
};

}  // namespace

// These strings are what the scene's onClick entries give as "op". Renaming one here breaks the
// binding in the JSON below.
ENGINE_COMPONENT(Counter) { t.Op("Hit", &Counter::Hit).Op("Say", &Counter::Say); }

namespace {

class UiTest : public mt::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    // With 1000 x 2000 pixels the expected rectangles of the layout test come out as whole
    // numbers.
    Start(1000, 2000);
  }
};

TEST_F(UiTest, ButtonClickRunsSceneBindingsThenCodeListeners) {
  // "@target" refers to the object's id, not to its name "Target". The two bindings are listed in
  // the order they are expected to run.
  WriteAsset("scenes/panel.json", R"({"objects": [
    {"id": "target", "name": "Target", "components": [{"type": "Counter"}]},
    {"id": "next", "name": "NextButton", "components": [
      {"type": "Image", "settings": {"sprite": "ui/next.png"}},
      {"type": "Button", "settings": {"onClick": [
        {"target": "@target", "op": "Hit"},
        {"target": "@target", "op": "Say", "args": ["again"]}]}}]},
    {"name": "Locked", "components": [{"type": "Button", "settings": {"interactable": false}}]},
    {"name": "Plain"}
  ]})");
  std::string err;
  ASSERT_TRUE(e_->LoadSceneFileNow("scenes/panel.json", err)) << err;
  e_->Frame(1.f / 60);
  auto* counter = e_->Find("Target")->GetComponent<Counter>();
  std::vector<std::string> order;
  auto* button = e_->Find("NextButton")->GetComponent<Button>();
  // The listener writes down the counter's state at the moment it is called. "1again" is possible
  // only if both Hit and Say have already run.
  button->onClick.AddListener([&] { order.push_back(std::to_string(counter->clicks) + counter->last); });

  ASSERT_TRUE(engine::UI::ClickByName("NextButton", err)) << err;
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_EQ(order, (std::vector<std::string>{"1again"}));
  auto clicks = Events("click");
  // One click gives one trace event, however many bindings and listeners it runs.
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0]["object"], "NextButton");

  struct Case {
    const char* name;
    const char* error;
  } refused[] = {
      {"Nobody", "no active object named 'Nobody'"},
      {"Plain", "object 'Plain' has no button"},
      {"Locked", "button 'Locked' is not interactable"},
  };
  for (const Case& c : refused) {
    EXPECT_FALSE(engine::UI::ClickByName(c.name, err));
    EXPECT_EQ(err, c.error);
  }
  // Still the one event from the accepted click: a refused click leaves an error text but no
  // trace.
  EXPECT_EQ(Events("click").size(), 1u);
}

TEST_F(UiTest, LabelTextChangesAreTraced) {
  auto* label = e_->CreateObject("LevelLabel")->AddComponent<engine::Text>();
  label->SetText("关卡 1");
  label->SetText("关卡 1");  // unchanged: nothing new to see
  label->SetText("关卡 2");
  auto labels = Events("label");
  ASSERT_EQ(labels.size(), 2u);
  EXPECT_EQ(labels[0]["object"], "LevelLabel");
  EXPECT_EQ(labels[0]["text"], "关卡 1");
  EXPECT_EQ(labels[1]["text"], "关卡 2");
  EXPECT_EQ(label->text(), "关卡 2");
}

TEST_F(UiTest, StateTransitionsAreOverridableAndInstantOnEnable) {
  auto* obj = e_->CreateObject("Multi");
  auto* b = obj->AddComponent<LookButton>();
  e_->Frame(1.f / 60);
  b->SetInteractable(false);
  // A refused click asks for no look, so nothing stands between Disabled and the following Normal
  // in the list below.
  EXPECT_FALSE(b->Click());
  b->SetInteractable(true);
  b->PointerEnter();
  // Click passes through Pressed and returns to Highlighted rather than Normal, because the
  // pointer is still over the button.
  EXPECT_TRUE(b->Click());
  obj->SetActive(false);
  // Enabling again starts from an instant Normal: the earlier PointerEnter is forgotten. Switching
  // off adds no entry of its own.
  obj->SetActive(true);
  using L = std::pair<SelectionState, bool>;
  EXPECT_EQ(b->looks, (std::vector<L>{{SelectionState::Normal, true},
                                      {SelectionState::Disabled, false},
                                      {SelectionState::Normal, false},
                                      {SelectionState::Highlighted, false},
                                      {SelectionState::Pressed, false},
                                      {SelectionState::Highlighted, false},
                                      {SelectionState::Normal, true}}));
}

TEST_F(UiTest, DefaultTransitionFadesTheGraphicInUnscaledTime) {
  auto* obj = e_->CreateObject("Tinted");
  auto* img = obj->AddComponent<engine::Image>();
  auto* b = obj->AddComponent<Button>();
  b->colors.disabledColor = {0.2f, 0.4f, 0.6f, 0.5f};
  // The multiplier applies to all four channels, alpha included, so tints may exceed 1. Normal
  // white becomes 2 throughout, and the disabled colour becomes (0.4, 0.8, 1.2, 1.0).
  b->colors.colorMultiplier = 2;
  b->colors.fadeDuration = 0.5f;
  // The colours were changed after the button was added. Switching the object off and on makes the
  // button apply them at once.
  obj->SetActive(false);
  obj->SetActive(true);
  EXPECT_EQ(img->tintColor(), (Color{2, 2, 2, 2}));  // the enable look is instant
  // Slows game time to a tenth. A fade that followed it would be only 5% done after the next 15
  // frames, not 50%.
  e_->time().timeScale = 0.1f;
  b->SetInteractable(false);
  e_->RunFrames(15, 1.f / 60);  // a quarter second of real time: halfway
  Color c = img->tintColor();
  EXPECT_NEAR(c.r, (2 + 0.4f) / 2, 1e-3f);
  EXPECT_NEAR(c.a, (2 + 1.0f) / 2, 1e-3f);
  e_->RunFrames(15, 1.f / 60);
  c = img->tintColor();
  EXPECT_NEAR(c.r, 0.4f, 1e-6f);
  EXPECT_NEAR(c.b, 1.2f, 1e-6f);
  EXPECT_NEAR(c.a, 1.0f, 1e-6f);
  EXPECT_EQ(img->color, (Color{}));  // the image's own colour is left alone

  // This fade does follow game time: 0.05 s of 1 s takes red from 0.4 down by 5% to 0.38. With
  // useAlpha off, the target keeps alpha 1 although the colour passed has 0.
  img->CrossFadeColor({0, 0, 0, 0}, 1, false, /*useAlpha=*/false);
  e_->RunFrames(30, 1.f / 60);  // 0.05 s of game time
  EXPECT_NEAR(img->tintColor().r, 0.4f * 0.95f, 1e-3f);
  EXPECT_FLOAT_EQ(img->targetTintColor().a, 1.0f);
}

TEST_F(UiTest, RectTransformPlacesInParentPixels) {
  auto* panel = e_->CreateObject("Panel");
  auto* pr = panel->AddComponent<engine::RectTransform>();
  pr->anchorMin = {0, 0};
  pr->anchorMax = {1, 1};
  // With the anchors stretched over the parent, sizeDelta is added to the parent's size: 1000 -
  // 100 = 900 wide and 2000 - 200 = 1800 high.
  pr->sizeDelta = {-100, -200};  // 50 / 100 px margins inside the 1000 x 2000 screen
  auto* logo = e_->CreateObject("Logo", panel);
  auto* lr = logo->AddComponent<engine::RectTransform>();
  lr->anchorMin = lr->anchorMax = {0.5f, 1};  // top centre
  lr->pivot = {0.5f, 1};
  lr->sizeDelta = {400, 300};
  lr->anchoredPosition = {10, -20};
  engine::PixelRect r = lr->ScreenRect();
  // The anchor is the panel's top centre at (500, 1900), and the offset moves the pivot to (510,
  // 1880). The pivot is the logo's own top centre, so its lower left corner is 200 left and 300
  // down, at (310, 1580).
  EXPECT_FLOAT_EQ(r.x, 50 + 450 + 10 - 200);
  EXPECT_FLOAT_EQ(r.y, 100 + 1800 - 20 - 300);
  EXPECT_FLOAT_EQ(r.width, 400);
  EXPECT_FLOAT_EQ(r.height, 300);
  // The anchors coincide, so the height is sizeDelta.y alone: 300 - 300 = 0.
  lr->sizeDelta.y -= 300;  // shortening through the size offset
  EXPECT_FLOAT_EQ(lr->size().y, 0);
}

TEST_F(UiTest, InputFieldLimitsCharactersAndEndsEditing) {
  auto* obj = e_->CreateObject("GiftCode");
  auto* field = obj->AddComponent<engine::InputField>();
  field->characterLimit = 3;
  int changed = 0, ended = 0;
  field->onValueChanged.AddListener([&] { ++changed; });
  field->onEndEdit.AddListener([&] { ++ended; });
  std::string err;
  // The limit counts characters, not bytes: the three Chinese characters take nine bytes in UTF-8
  // and are all kept, while "ABC" is cut.
  ASSERT_TRUE(engine::UI::SubmitTextByName("GiftCode", "礼包码ABC", err)) << err;
  EXPECT_EQ(field->text(), "礼包码");
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(ended, 1);
  // The same text again is no change of value, but submitting still ends the edit.
  field->Submit("礼包码");
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(ended, 2);
}

TEST_F(UiTest, CanvasGroupOpacityMultipliesDownTheHierarchy) {
  auto* root = e_->CreateObject("Sign");
  auto* outer = root->AddComponent<engine::OpacityGroup>();
  auto* child = e_->CreateObject("Info", root);
  auto* inner = child->AddComponent<engine::OpacityGroup>();
  outer->SetAlpha(0.5f);
  // Clamped to 1. Otherwise the product with the outer 0.5 would be 0.85.
  inner->SetAlpha(1.7f);
  EXPECT_EQ(inner->alpha, 1);
  EXPECT_FLOAT_EQ(engine::OpacityGroup::EffectiveAlpha(*child), 0.5f);
  // Set on the parent's group alone, yet it blocks the button on the child, even though that is
  // added afterwards.
  outer->interactable = false;
  auto* b = child->AddComponent<Button>();
  (void)b;
  std::string err;
  EXPECT_FALSE(engine::UI::ClickByName("Info", err));
}

TEST_F(UiTest, CanvasScalerKeepsTheLayoutsShareOfTheScreen) {
  // Scales are relative to a 1080 x 1920 layout. Expand takes the smaller of the width and height
  // ratios and Shrink the larger. The last case blends 2 and 0.5 to 1, where a plain average would
  // give 1.25.
  struct Case {
    int w, h;
    engine::ScreenMatchMode mode;
    float match, scale;
  } cases[] = {
      {1080, 1920, engine::ScreenMatchMode::Expand, 0, 1},
      {540, 960, engine::ScreenMatchMode::Expand, 0, 0.5f},
      {960, 540, engine::ScreenMatchMode::Expand, 0, 540.f / 1920},  // landscape: the height limits
      {960, 540, engine::ScreenMatchMode::Shrink, 0, 960.f / 1080},
      {2160, 960, engine::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1},  // 2x and 0.5x meet at 1x
  };
  for (const Case& c : cases) {
    // SetUp has already started an engine at another size, so it is dropped before one with this
    // case's screen is started.
    e_.reset();
    Start(c.w, c.h);
    auto* canvas = e_->CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->screenMatchMode = c.mode;
    scaler->matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler->scaleFactor(), c.scale, 1e-5) << c.w << "x" << c.h;
    // A button anchored to the top edge keeps its reference size times the scale.
    auto* button = e_->CreateObject("Button", canvas);
    auto* rt = button->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 1};
    rt->sizeDelta = {420, 140};
    rt->anchoredPosition = {0, -100};
    engine::PixelRect r = rt->ScreenRect();
    EXPECT_NEAR(r.width, 420 * c.scale, 1e-3) << c.w << "x" << c.h;
    // At 540 x 960 the scale is 0.5, so the top edge lies 50 pixels below the screen's, at 910.
    EXPECT_NEAR(r.y + r.height, c.h - 100 * c.scale, 1e-3) << "anchored to the top at " << c.w << "x" << c.h;
    EXPECT_NEAR(r.center().x, c.w / 2.f, 1e-3);
    EXPECT_FLOAT_EQ(rt->size().x, 420) << "size() stays in layout units";
  }
}

}  // namespace
