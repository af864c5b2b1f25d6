#pragma once
// Placement of an interface element inside its parent's rectangle (the nearest ancestor with
// a RectTransform, else the screen). Units are screen pixels, origin bottom-left, y up.
//   anchors:  anchorMin/anchorMax, fractions of the parent rectangle
//   size:     (anchorMax - anchorMin) * parent size + sizeDelta
//   position: the pivot sits at the anchors' reference point + anchoredPosition
// Under a canvas with a CanvasScaler the layout is made in the canvas's reference pixels and
// the result scaled to the screen; size() stays in those layout units.
// The object's transform scale is not applied here (the desktop scales about the pivot).
#include "engine/runtime/component.h"
#include "engine/runtime/math.h"

namespace engine {

struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  Vec2 center() const { return {x + width / 2, y + height / 2}; }
};

class RectTransform : public Component {
 public:
  // ---- settings
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};

  // Size of this rectangle in layout units (screen pixels unless a canvas scaler is above).
  Vec2 size() const;
  // This rectangle on the screen, in screen pixels.
  PixelRect ScreenRect() const;
  // The parent's rectangle on the screen (the screen for a top element).
  PixelRect ParentRect() const;
  // This rectangle in layout units, and its parent's (the canvas for a top element).
  PixelRect LayoutRect() const;
  PixelRect ParentLayoutRect() const;
};

}  // namespace engine
