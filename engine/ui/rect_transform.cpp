/*
 * Resolves anchors, pivot and offsets into rectangles. LayoutRect asks ParentLayoutRect, which
 * asks the nearest ancestor's LayoutRect, and so on up to the screen. That recursion stays in
 * layout units; the canvas scale is applied once, at the end, by ScreenRect and ParentRect.
 */
#include "engine/ui/rect_transform.h"

#include "engine/runtime/application.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/type_registry.h"
#include "engine/ui/canvas_scaler.h"

namespace engine {

ENGINE_COMPONENT(RectTransform) {
  t.Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot);
}

PixelRect RectTransform::ParentLayoutRect() const {
  for (GameObject* p = gameObject().parentObject(); p; p = p->parentObject())
    if (auto* r = p->GetComponent<RectTransform>()) return r->LayoutRect();
  // Dividing turns the screen into layout units: 540 x 960 pixels at scale 0.5 become 1080 x 1920.
  const float s = CanvasScaler::ScaleOf(gameObject());
  return {0, 0, static_cast<float>(Application::screenWidth()) / s, static_cast<float>(Application::screenHeight()) / s};
}

PixelRect RectTransform::ParentRect() const {
  PixelRect r = ParentLayoutRect();
  const float s = CanvasScaler::ScaleOf(gameObject());
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

namespace {
Vec2 SizeIn(const RectTransform& r, const PixelRect& parent) {
  // With anchors 0 and 1 the element stretches: in a parent 1080 wide, a sizeDelta of -20 gives
  // 1060.
  return {(r.anchorMax.x - r.anchorMin.x) * parent.width + r.sizeDelta.x,
          (r.anchorMax.y - r.anchorMin.y) * parent.height + r.sizeDelta.y};
}
}  // namespace

Vec2 RectTransform::size() const { return SizeIn(*this, ParentLayoutRect()); }

PixelRect RectTransform::ScreenRect() const {
  PixelRect r = LayoutRect();
  const float s = CanvasScaler::ScaleOf(gameObject());
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

PixelRect RectTransform::LayoutRect() const {
  PixelRect parent = ParentLayoutRect();
  Vec2 s = SizeIn(*this, parent);
  // The anchors' reference point: where the pivot would sit with no offset.
  float refX = parent.x + parent.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x);
  float refY = parent.y + parent.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y);
  float px = refX + anchoredPosition.x, py = refY + anchoredPosition.y;
  // Steps back from the pivot to the bottom-left corner. In a 1080 x 1920 parent at the origin,
  // the default settings put the pivot at (540, 960) and the corner at (490, 910).
  return {px - pivot.x * s.x, py - pivot.y * s.y, s.x, s.y};
}

}  // namespace engine
