// What the interface layer draws, in which order, and what a click reaches.
#include <gtest/gtest.h>

#include "app/desktop/font_library.h"
#include "app/desktop/sprite_textures.h"
#include "app/desktop/ui_collector.h"
#include "app/desktop/ui_drawer.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace {

using desktop::UiCollector;
using desktop::UiItem;
using engine::GameObject;

// A full-screen canvas with a panel (image) holding a button with a label.
class UiFixture : public ::testing::Test {
 protected:
  // `pos` is the offset of the element's centre from its parent's centre, with y pointing up.
  // Collected rectangles also have y up, from the bottom left corner of the screen, so a child of
  // the canvas at (0, 300) is centred at (270, 780).
  GameObject* Element(const std::string& name, GameObject* parent, engine::Vec2 pos, engine::Vec2 size) {
    GameObject* o = e.CreateObject(name, parent);
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
  }
  void SetUp() override {
    canvas = e.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    panel = Element("Panel", canvas, {0, 0}, {400, 600});
    panel->AddComponent<engine::Image>()->color = {0, 0, 0, 0.5f};
    group = panel->AddComponent<engine::OpacityGroup>();
    GameObject* b = Element("Next", panel, {0, -200}, {200, 80});
    b->AddComponent<engine::Image>()->color = {1, 0.8f, 0, 1};
    button = b->AddComponent<engine::Button>();
    GameObject* label = Element("NextLabel", b, {0, 0}, {200, 80});
    text = label->AddComponent<engine::Text>();
    text->SetText("下一关");
    // The elements go through one frame before a test collects them; tests that add elements later
    // run another.
    e.RunFrames(1);
  }
  // Every kind but Text is written as "image", so an input field or a blur would not be told apart
  // here.
  std::vector<std::string> Names(const std::vector<UiItem>& items) {
    std::vector<std::string> out;
    for (auto& it : items) out.push_back(it.kind == UiItem::Kind::Text ? "text:" + it.text : "image");
    return out;
  }

  engine::Engine e;
  GameObject* canvas = nullptr;
  GameObject* panel = nullptr;
  engine::OpacityGroup* group = nullptr;
  engine::Button* button = nullptr;
  engine::Text* text = nullptr;
};

TEST_F(UiFixture, ItemsComeParentFirstWithGroupOpacity) {
  auto items = UiCollector::Collect(e);
  EXPECT_EQ(Names(items), (std::vector<std::string>{"image", "image", "text:下一关"}));
  // Centred on a 540x960 screen; the button sits 200 px below the panel's centre.
  EXPECT_FLOAT_EQ(items[1].rect.x, 170);
  // The button's centre is at 480 - 200 = 280, and half its height of 80 below that is 240. In the
  // same way x is 270 - 100 = 170.
  EXPECT_FLOAT_EQ(items[1].rect.y, 240);
  // The button's image item carries the control, which is how a hit on the picture finds what to
  // click.
  EXPECT_EQ(items[1].button.get(), button);

  // The group sits on the panel but also fades what is under it: the opaque button falls to 1 *
  // 0.5.
  group->SetAlpha(0.5f);
  items = UiCollector::Collect(e);
  EXPECT_FLOAT_EQ(items[0].color.a, 0.25f);  // the panel's own 0.5 times the group's
  EXPECT_FLOAT_EQ(items[1].color.a, 0.5f);

  // At zero opacity the items are dropped, not listed as transparent ones, the same result as an
  // inactive panel.
  group->SetAlpha(0);
  EXPECT_TRUE(UiCollector::Collect(e).empty());
  group->SetAlpha(1);
  panel->SetActive(false);
  EXPECT_TRUE(UiCollector::Collect(e).empty());
}

TEST_F(UiFixture, ScaleAppliesAboutThePivotAndCanvasesSortByOrder) {
  // 200 * 2 gives a width of 400 and 80 * 0.5 a height of 40, both spread about the centre (270,
  // 280).
  button->transform().SetLocalScale({2, 0.5f, 1});
  auto items = UiCollector::Collect(e);
  EXPECT_FLOAT_EQ(items[1].rect.width, 400);
  EXPECT_FLOAT_EQ(items[1].rect.height, 40);
  EXPECT_FLOAT_EQ(items[1].rect.x + items[1].rect.width / 2, 270);  // centre unchanged
  EXPECT_FLOAT_EQ(items[1].rect.y + items[1].rect.height / 2, 280);

  // Made after the first canvas, so its item can come first only through the sorting order, not
  // through the order of creation.
  GameObject* top = e.CreateObject("Top");
  top->AddComponent<engine::Canvas>()->sortingOrder = -1;
  Element("Behind", top, {0, 0}, {10, 10})->AddComponent<engine::Image>();
  e.RunFrames(1);
  items = UiCollector::Collect(e);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_FLOAT_EQ(items[0].rect.width, 10);  // the lower sorting order is drawn first
}

TEST_F(UiFixture, HitTestFindsTheTopmostControlAndRespectsGroups) {
  auto items = UiCollector::Collect(e);
  // The panel spans x 70 to 470 and y 180 to 780, the button y 240 to 320. So (270, 600) is on the
  // panel alone and (10, 10) is on neither.
  const engine::Vec2 onButton{270, 280}, onPanelOnly{270, 600}, outside{10, 10};
  // HitTest gives an index into the list it was passed, or -1; the assertion keeps -1 from being
  // used as an index on the next line.
  ASSERT_GE(UiCollector::HitTest(items, onButton), 0);
  EXPECT_EQ(items[UiCollector::HitTest(items, onButton)].button.get(), button);
  EXPECT_EQ(UiCollector::HitTest(items, onPanelOnly), -1);
  EXPECT_EQ(UiCollector::HitTest(items, outside), -1);

  // Each flag is switched off while the other is on, and the items are collected again after each
  // change, so either flag alone is shown to put the button out of reach.
  group->interactable = false;
  EXPECT_EQ(UiCollector::HitTest(UiCollector::Collect(e), onButton), -1);
  group->interactable = true;
  group->blocksRaycasts = false;
  EXPECT_EQ(UiCollector::HitTest(UiCollector::Collect(e), onButton), -1);
  group->blocksRaycasts = true;

  // A picture laid over the button takes the click away from it.
  Element("Cover", canvas, {0, -200}, {300, 100})->AddComponent<engine::Image>();
  // The cover spans x 120 to 420 and y 230 to 330, all of the button. It has no control, yet being
  // on top it stops the search, so the result is -1 and not the button beneath.
  e.RunFrames(1);
  EXPECT_EQ(UiCollector::HitTest(UiCollector::Collect(e), onButton), -1);
}

TEST_F(UiFixture, PressAndReleaseOverTheButtonClicksOnce) {
  desktop::FontLibrary fonts;
  desktop::SpriteTextures sprites;
  desktop::UiDrawer drawer(fonts, sprites);
  auto items = UiCollector::Collect(e);
  const engine::Vec2 on{270, 280}, off{20, 20};
  struct Step {
    engine::Vec2 at;
    bool pressed, released;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int clicks;
  };
  // A click needs both the press and the release over the button; either one elsewhere gives none.
  const Case cases[] = {
      {"tap", {{on, true, false}, {on, false, true}}, 1},
      {"press then slide off", {{on, true, false}, {off, false, false}, {off, false, true}}, 0},
      {"press elsewhere, release on it", {{off, true, false}, {on, false, false}, {on, false, true}}, 0},
      {"down and up in one frame", {{on, true, true}}, 1},
  };
  for (const Case& c : cases) {
    // The button and the drawer are shared by the cases, so clicks are counted as a difference
    // from here.
    int before = button->clickCount();
    // The first flag is true only for a press without a release in the same step; a press and
    // release in one frame arrive as false, true, true and must still click.
    for (const Step& s : c.steps) drawer.HandlePointer(items, {s.at, s.pressed && !s.released, s.pressed, s.released});
    // An idle step away from the button, taken before counting, so that a click repeated after the
    // release would show up and no press carries over to the next case.
    drawer.HandlePointer(items, {off, false, false, false});
    EXPECT_EQ(button->clickCount() - before, c.clicks) << c.what;
  }
}

TEST_F(UiFixture, InputFieldEditsAndEndsWhenClickingElsewhere) {
  GameObject* f = Element("Name", canvas, {0, 300}, {300, 60});
  f->AddComponent<engine::Image>();
  auto* field = f->AddComponent<engine::InputField>();
  field->placeholder = "名字";
  e.RunFrames(1);
  auto items = UiCollector::Collect(e);
  const UiItem* shown = nullptr;
  // `shown` points into `items`, so the list must stay unchanged while it is used.
  for (auto& it : items)
    if (it.kind == UiItem::Kind::Input) shown = &it;
  ASSERT_NE(shown, nullptr);
  // The field is empty, so its item carries the placeholder as text, with the flag telling the two
  // apart.
  EXPECT_EQ(shown->text, "名字");
  EXPECT_TRUE(shown->placeholder);

  desktop::FontLibrary fonts;
  desktop::SpriteTextures sprites;
  desktop::UiDrawer drawer(fonts, sprites);
  // The centre of the field, 480 + 300 = 780 up from the bottom; the press alone starts editing,
  // before any release.
  drawer.HandlePointer(items, {{270, 780}, true, true, false});
  EXPECT_TRUE(drawer.editing());
  drawer.HandlePointer(items, {{20, 20}, true, true, false});
  EXPECT_FALSE(drawer.editing());
}

TEST(FontLibrary, CodePointsDecodeUtf8AndReplaceBrokenBytes) {
  using desktop::FontLibrary;
  // The second character is the bytes e5 85 b3: 5 << 12, 5 << 6 and 0x33 together make 0x5173.
  EXPECT_EQ(FontLibrary::CodePoints("A关"), (std::vector<unsigned>{0x41, 0x5173}));
  EXPECT_EQ(FontLibrary::CodePoints("\xe5\x85"), (std::vector<unsigned>{0xfffd}));  // cut short: one bad sequence
  EXPECT_EQ(FontLibrary::CodePoints("\xc0\xaf"), (std::vector<unsigned>{0xfffd, 0xfffd}));  // overlong "/" is no slash
  // 0xff cannot occur in UTF-8, and the letter after it is kept. As z is no hex digit, the escape
  // ends before it.
  EXPECT_EQ(FontLibrary::CodePoints("\xffz"), (std::vector<unsigned>{0xfffd, 'z'}));
  // The z breaks off the sequence e5 began but is not swallowed with it; 0x85 is then a
  // continuation byte with no lead, a second error.
  EXPECT_EQ(FontLibrary::CodePoints("\xe5z\x85"), (std::vector<unsigned>{0xfffd, 'z', 0xfffd}));
  // Four bytes, for a code point that does not fit in 16 bits.
  EXPECT_EQ(FontLibrary::CodePoints("😀"), (std::vector<unsigned>{0x1f600}));
}

}  // namespace

namespace {

// An opaque blurred layer over the whole screen hides what is under it and takes in the plain
// tints straight over it; anything else leaves the items to be drawn as they are.
TEST(Backdrop, AnOpaqueFullScreenBlurHidesWhatIsUnderItAndTakesInItsTints) {
  constexpr float W = 540, H = 960;
  // The blur settings go on every kind of item, but the result is checked for them only where a
  // blur layer is present.
  auto item = [](UiItem::Kind k, engine::PixelRect r, engine::Color c) {
    UiItem it;
    it.kind = k;
    it.rect = r;
    it.color = c;
    it.blurIterations = 4;
    it.blurSize = 2;
    return it;
  };
  const engine::PixelRect full{0, 0, W, H}, card{40, 300, 460, 300};
  // `blur` tells whether a blur layer is found, `covers` whether it hides what is below it.
  // `hidden` is matched to `items` by index, so both lists need the same length.
  struct Case {
    const char* name;
    std::vector<UiItem> items;
    bool blur, covers;
    std::vector<bool> hidden;
  };
  const UiItem label = item(UiItem::Kind::Text, {100, 800, 300, 80}, {1, 1, 1, 1});
  const UiItem dim = item(UiItem::Kind::Image, full, {0, 0, 0, 0.5f});
  const UiItem haze = item(UiItem::Kind::Image, full, {1, 1, 1, 0.2f});
  const UiItem box = item(UiItem::Kind::Image, card, {1, 1, 1, 1});
  // In the first case the last dim is full-screen too, but it lies over the box and has to be
  // drawn after it, so it stays out of the backdrop.
  const Case cases[] = {
      {"opaque, full screen", {label, item(UiItem::Kind::Blur, full, {1, 0.5f, 1, 1}), dim, haze, box, dim}, true, true,
       {true, true, true, true, false, false}},
      {"see-through", {label, item(UiItem::Kind::Blur, full, {1, 1, 1, 0.6f}), dim}, true, false, {false, false, false}},
      {"part of the screen", {label, item(UiItem::Kind::Blur, card, {1, 1, 1, 1}), dim}, true, false, {false, false, false}},
      {"no blur", {label, dim}, false, false, {false, false}},
  };
  for (const Case& c : cases) {
    // A copy, because TakeBackdrop marks the items in place and the first case is used again
    // below.
    std::vector<UiItem> items = c.items;
    const desktop::Backdrop b = UiCollector::TakeBackdrop(items, W, H);
    EXPECT_EQ(b.blur, c.blur) << c.name;
    EXPECT_EQ(b.covers, c.covers) << c.name;
    for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].inBackdrop, c.hidden[i]) << c.name << ", item " << i;
    if (c.blur) {
      EXPECT_EQ(b.iterations, 4) << c.name;
    }
  }
  // The tint, half black over it, then a white haze: blurred * (1, 0.5, 1) * 0.5 * 0.8 + 0.2;
  // the card over them ends the layers taken in.
  std::vector<UiItem> items = cases[0].items;
  const desktop::Backdrop b = UiCollector::TakeBackdrop(items, W, H);
  // Red is 1 * 0.5 * 0.8 = 0.4 and green 0.5 * 0.5 * 0.8 = 0.2. Black adds nothing and the haze
  // adds 0.2. Had the dim over the card been taken in as well, red would be 0.2 and the added part
  // 0.1.
  EXPECT_FLOAT_EQ(b.multiply.r, 0.4f);
  EXPECT_FLOAT_EQ(b.multiply.g, 0.2f);
  EXPECT_FLOAT_EQ(b.add.r, 0.2f);
  EXPECT_FLOAT_EQ(b.add.b, 0.2f);
}

}  // namespace
