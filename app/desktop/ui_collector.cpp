/*
 * Flattens the interface's object tree into one list of items in paint order, back to front.
 * Collect picks and sorts the outermost canvases and Walk appends each object before its children,
 * so a later item lies over an earlier one. The other two methods rely on that order: HitTest
 * reads the list from its end, and TakeBackdrop finds the items that an opaque blurred layer hides
 * or that can be folded into it, and marks them.
 */
#include "app/desktop/ui_collector.h"

#include <algorithm>

#include "engine/media/blurred_background_image.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace desktop {
namespace {

// Any other name, an empty one included, gives 0.
int Align(const std::string& a) { return a == "left" ? -1 : a == "right" ? 1 : 0; }

// One enabled group that lets clicks through, on the object or on any ancestor, is enough to
// refuse them.
bool TakesClicks(const engine::GameObject& obj) {
  for (const engine::GameObject* o = &obj; o; o = o->parentObject())
    for (auto* g : o->GetComponents<engine::OpacityGroup>())
      if (g->enabled() && !g->blocksRaycasts) return false;
  return engine::OpacityGroup::EffectiveInteractable(obj);
}

// Covers the whole screen (within half a pixel).
bool CoversScreen(const engine::PixelRect& r, float width, float height) {
  return r.x <= 0.5f && r.y <= 0.5f && r.x + r.width >= width - 0.5f && r.y + r.height >= height - 0.5f;
}

}  // namespace

// Changes `items`: those the backdrop stands in for get inBackdrop set. Without a covering blur
// none is marked, and only the blur settings are returned.
Backdrop UiCollector::TakeBackdrop(std::vector<UiItem>& items, float width, float height) {
  Backdrop b;
  size_t cover = items.size();
  for (size_t i = 0; i < items.size(); ++i) {
    const UiItem& it = items[i];
    if (it.kind != UiItem::Kind::Blur) continue;
    if (!b.blur) {  // the first blur item's settings, as the blur is made once a frame
      b.blur = true;
      b.iterations = it.blurIterations;
      b.radius = it.blurSize;
    }
    // A later match overwrites an earlier one, so the topmost covering blur wins and everything
    // beneath it counts as hidden.
    if (it.color.a >= 0.999f && CoversScreen(it.rect, width, height)) cover = i;
  }
  if (cover == items.size()) return b;
  b.covers = true;
  const engine::Color tint = items[cover].color;
  b.multiply = {tint.r, tint.g, tint.b, 1};
  for (size_t i = 0; i <= cover; ++i) items[i].inBackdrop = true;
  for (size_t i = cover + 1; i < items.size(); ++i) {
    UiItem& it = items[i];
    // Only a plain full-screen colour can be folded into multiply and add. The first item of
    // another kind ends the run, because tints after it must be painted over that item too.
    if (it.kind != UiItem::Kind::Image || !it.sprite.empty() || it.rounded || it.button ||
        !CoversScreen(it.rect, width, height))
      break;
    const float a = engine::Clamp01(it.color.a);
    // Painting colour c at opacity a over blurred * m + d gives blurred * m * (1 - a) + d * (1 -
    // a) + c * a, so both terms shrink before the colour is added. Half-opaque red over a white
    // tint turns red's multiply from 1 to 0.5 and its add from 0 to 0.5: a blurred red of 0.4
    // shows as 0.7.
    for (float* m : {&b.multiply.r, &b.multiply.g, &b.multiply.b}) *m *= 1 - a;
    b.add.r = b.add.r * (1 - a) + it.color.r * a;
    b.add.g = b.add.g * (1 - a) + it.color.g * a;
    b.add.b = b.add.b * (1 - a) + it.color.b * a;
    it.inBackdrop = true;
  }
  return b;
}

// Scales the rectangle about its pivot, which stays where it is on screen. With x 100, width 200,
// pivot 0.5 and scale 0.5, the pivot is at 200, the width becomes 100 and x becomes 150.
engine::PixelRect UiCollector::ScaledRect(const engine::RectTransform& rt) {
  engine::PixelRect r = rt.ScreenRect();
  engine::Vec3 s = rt.transform().worldScale();
  float px = r.x + r.width * rt.pivot.x, py = r.y + r.height * rt.pivot.y;
  r.width *= s.x;
  r.height *= s.y;
  r.x = px - r.width * rt.pivot.x;
  r.y = py - r.height * rt.pivot.y;
  // A mirrored object has a negative width here; it is turned into the same area with a positive
  // one, and Walk records the mirroring as flipX and flipY.
  if (r.width < 0) { r.x += r.width; r.width = -r.width; }
  if (r.height < 0) { r.y += r.height; r.height = -r.height; }
  return r;
}

void UiCollector::Walk(engine::GameObject& obj, std::vector<UiItem>& out) {
  // Stops the whole branch, whereas a faded object or one without a RectTransform adds no item
  // itself but still has its children walked.
  if (!obj.activeInHierarchy()) return;
  const float alpha = engine::OpacityGroup::EffectiveAlpha(obj);
  auto* rt = obj.GetComponent<engine::RectTransform>();
  if (rt && alpha > 0.001f) {
    engine::PixelRect rect = ScaledRect(*rt);
    auto* button = obj.GetComponent<engine::Button>();
    auto* input = obj.GetComponent<engine::InputField>();
    const bool clicks = TakesClicks(obj);
    const float scale = engine::CanvasScaler::ScaleOf(obj);
    // Only controls on this same object are attached, and only while they are active.
    auto base = [&](UiItem::Kind k) {
      UiItem it;
      it.kind = k;
      it.rect = rect;
      if (button && button->enabledAndActive()) it.button = button;
      if (input && input->enabledAndActive() && input->interactable) it.input = input;
      return it;
    };
    // Blur, picture, input text and label are added in this order, so on one object the text lies
    // over the picture and the picture over the blur.
    if (auto* blur = obj.GetComponent<engine::BlurredBackgroundImage>(); blur && blur->enabled()) {
      UiItem it = base(UiItem::Kind::Blur);
      it.color = blur->color;
      it.color.a *= alpha;
      if (const engine::BlurSource* src = blur->blurSource()) {
        it.blurIterations = src->iterations;
        it.blurSize = src->blurSize;
      }
      out.push_back(std::move(it));
    }
    if (auto* img = obj.GetComponent<engine::Image>(); img && img->enabled()) {
      UiItem it = base(UiItem::Kind::Image);
      it.color = img->displayedColor();
      it.color.a *= alpha;
      it.sprite = img->sprite;
      const engine::Vec3 s = rt->transform().worldScale();
      it.flipX = s.x < 0;
      it.flipY = s.y < 0;
      it.clickable = clicks && img->raycastTarget;
      out.push_back(std::move(it));
    }
    if (input && input->enabled()) {
      UiItem it = base(UiItem::Kind::Input);
      it.placeholder = input->text().empty();
      it.text = it.placeholder ? input->placeholder : input->text();
      auto* label = obj.GetComponentInChildren<engine::Text>();
      it.fontSize = static_cast<float>(label ? label->fontSize : 14) * scale;
      it.color = label ? label->color : engine::Color{0.2f, 0.2f, 0.2f, 1};
      if (it.placeholder) it.color.a *= 0.5f;
      it.color.a *= alpha;
      it.align = -1;
      it.clickable = clicks;
      out.push_back(std::move(it));
    }
    // An input field shows its own text; a label among its children would repeat it.
    bool insideInput = input != nullptr;
    for (const engine::GameObject* o = obj.parentObject(); o && !insideInput; o = o->parentObject())
      insideInput = o->GetComponent<engine::InputField>() != nullptr;
    if (auto* text = obj.GetComponent<engine::Text>(); text && text->enabled() && !insideInput && !text->text().empty()) {
      UiItem it = base(UiItem::Kind::Text);
      it.text = text->text();
      it.fontSize = static_cast<float>(text->fontSize) * scale;
      it.outlineWidth = std::max(text->outlineWidth, 0.f) * scale;
      it.outlineColor = text->outlineColor;
      it.outlineColor.a *= alpha;
      it.align = Align(text->alignment);
      it.color = text->color;
      it.color.a *= alpha;
      it.clickable = false;
      out.push_back(std::move(it));
    }
  }
  for (engine::Transform* child : obj.transform().children()) Walk(child->gameObject(), out);
}

std::vector<UiItem> UiCollector::Collect(engine::Engine& e) {
  std::vector<engine::Canvas*> canvases = e.FindObjectsOfType<engine::Canvas>();
  std::erase_if(canvases, [](engine::Canvas* c) { return !c->enabled(); });
  // A canvas inside another is drawn as part of its parent's walk.
  std::erase_if(canvases, [](engine::Canvas* c) {
    auto* p = c->gameObject().parentObject();
    return p && p->GetComponentInParent<engine::Canvas>();
  });
  // Stable, so canvases with equal sortingOrder keep the order they were found in and do not swap
  // places.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](engine::Canvas* a, engine::Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<UiItem> out;
  for (engine::Canvas* c : canvases) Walk(c->gameObject(), out);
  return out;
}

int UiCollector::HitTest(const std::vector<UiItem>& items, engine::Vec2 p) {
  // From the end, so the topmost item under the point decides.
  for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
    const UiItem& it = items[static_cast<size_t>(i)];
    if (!it.clickable || !it.rect.Contains(p)) continue;
    if (it.button || it.input) return i;
    // A clickable picture without a control on top blocks what is behind it.
    return -1;
  }
  return -1;
}

}  // namespace desktop
