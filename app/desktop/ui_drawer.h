#pragma once
// Draws the interface layer with ImGui over the 3D view, and turns the mouse into button and
// input-field use. Draws what UiCollector read (images, texts, input fields) and the 3D
// text labels of the SceneView; keeps no game state, only which control the pointer is on.
// A button is clicked when the left button goes down and comes up over it (as a tap does);
// the button hears pointer enter/exit/down/up for its colour transitions.
// Must run between ImGui::NewFrame() and ImGui::Render().
#include <string>
#include <vector>

#include "app/desktop/font_library.h"
#include "app/desktop/outlined_text.h"
#include "app/desktop/scene_view.h"
#include "app/desktop/sprite_textures.h"
#include "app/desktop/ui_collector.h"
#include "app/desktop/window.h"
#include "engine/ui/overlay.h"

struct ImDrawList;

namespace desktop {

struct PointerState {
  engine::Vec2 position;  // game screen pixels, origin bottom-left
  bool held = false;
  bool pressed = false;   // went down this frame
  bool released = false;  // went up this frame
};

class UiDrawer {
 public:
  UiDrawer(FontLibrary& fonts, SpriteTextures& sprites) : fonts_(fonts), sprites_(sprites) {}

  // `viewport` in drawable pixels, `pixelScale` drawable pixels per ImGui point.
  void SetGeometry(const Viewport& viewport, int drawableHeight, float pixelScale);
  // The blurred scene for blur items this frame (0: they show their tint only).
  void SetBlurTexture(unsigned texture) { blurTexture_ = texture; }
  void DrawLabels(const SceneView& view);
  void DrawItems(const std::vector<UiItem>& items);
  // Labels components added in their overlay pass (rectangles from the top-left, y down).
  void DrawOverlay(const std::vector<engine::OverlayLabel>& labels);
  // Applies the pointer to the items just drawn.
  void HandlePointer(const std::vector<UiItem>& items, const PointerState& pointer);
  // True while an input field is being edited (keys then belong to it).
  bool editing() const { return static_cast<bool>(editing_); }

 private:
  struct Point {
    float x, y;
  };
  Point ToPoints(float x, float y) const;
  void DrawText(ImDrawList* dl, const std::string& text, const engine::PixelRect& r, float sizePx, int align,
                engine::Color color, bool wrap, float outlinePx = 0, engine::Color outline = {});
  void DrawImage(ImDrawList* dl, const UiItem& item);
  void DrawEditor(const UiItem& item);
  void EndEditing();

  FontLibrary& fonts_;
  SpriteTextures& sprites_;
  Viewport viewport_;
  int drawableHeight_ = 0;
  float pixelScale_ = 1;
  unsigned blurTexture_ = 0;
  OutlinedText outlined_;
  engine::Ref<engine::Button> hovered_, pressed_;
  engine::Ref<engine::InputField> editing_;
  std::string buffer_;
  bool focusEditor_ = false;
};

}  // namespace desktop
