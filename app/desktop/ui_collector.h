#pragma once
// Reads the engine's interface state into a flat list of items in draw order: canvases by
// sorting order (then creation order), each canvas's objects depth first in child order, so
// later items are drawn over earlier ones. Each item has its screen rectangle (the object's
// scale applied about its pivot), its colour with group opacity multiplied in, and the button
// or input field it belongs to. Inactive objects, and fully transparent groups, are skipped.
// Hit-testing goes topmost first and only finds what can take a click.
#include <string>
#include <vector>

#include "app/desktop/scene_view.h"
#include "engine/runtime/object.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"

namespace engine {
class Engine;
class GameObject;
}

namespace desktop {

struct UiItem {
  enum class Kind { Image, Text, Input, Blur };  // Blur: the blurred scene behind, tinted
  Kind kind = Kind::Image;
  engine::PixelRect rect;   // screen pixels, origin bottom-left
  engine::Color color;      // drawn colour, group opacity included
  std::string text;         // label text, or the input's text (placeholder when empty)
  bool placeholder = false; // the input shows its placeholder
  float fontSize = 14;      // screen pixels (the canvas scale applied)
  float outlineWidth = 0;   // screen pixels
  engine::Color outlineColor;
  int align = 0;            // -1 left, 0 centre, 1 right
  std::string sprite;
  bool flipX = false, flipY = false;  // a negative scale mirrors the picture
  int blurIterations = 3;   // Blur: passes of the blur source
  float blurSize = 3;
  bool rounded = false;     // an image drawn as a rounded card
  bool clickable = false;   // takes clicks: raycast target, group interactable, blocks raycasts
  bool inBackdrop = false;  // hidden under an opaque backdrop or mixed into it: not drawn
  engine::Ref<engine::Button> button;
  engine::Ref<engine::InputField> input;
};

class UiCollector {
 public:
  static std::vector<UiItem> Collect(engine::Engine& engine);
  // Index of the topmost clickable item with a button or input under `p`, or -1.
  static int HitTest(const std::vector<UiItem>& items, engine::Vec2 p);
  // The blurred backdrop the items ask for on a `width` x `height` screen. When an opaque blur
  // item covers the whole screen, the items under it are hidden and the plain full-screen
  // tints straight over it are mixed into the backdrop; both are marked `inBackdrop`.
  static Backdrop TakeBackdrop(std::vector<UiItem>& items, float width, float height);
  // The rectangle of `rt` on the screen with its object's scale applied about the pivot.
  static engine::PixelRect ScaledRect(const engine::RectTransform& rt);

 private:
  static void Walk(engine::GameObject& obj, std::vector<UiItem>& out);
};

}  // namespace desktop
