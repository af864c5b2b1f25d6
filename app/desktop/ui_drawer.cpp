/*
 * Paints labels, interface items and overlay text into ImGui draw lists, then turns the pointer
 * into button and input field calls. Positions arrive in viewport pixels counted from the
 * bottom-left and pass through ToPoints, so SetGeometry has to run before any drawing.
 * HandlePointer picks the field to edit and fills the shared text buffer; the next DrawItems call
 * shows a live ImGui editor in place of that field's text. Editing ends on Enter or on a press
 * elsewhere, both through EndEditing.
 */
#include "app/desktop/ui_drawer.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>

#include "app/desktop/mat4.h"
#include "app/desktop/scene_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"

namespace desktop {
namespace {

ImU32 ToColor(engine::Color c) {
  return ImGui::ColorConvertFloat4ToU32(ImVec4(engine::Clamp01(c.r), engine::Clamp01(c.g), engine::Clamp01(c.b),
                                               engine::Clamp01(c.a)));
}

}  // namespace

// The scale is a divisor in every conversion to points, so zero or a negative value falls back to
// 1.
void UiDrawer::SetGeometry(const Viewport& v, int drawableHeight, float pixelScale) {
  viewport_ = v;
  drawableHeight_ = drawableHeight;
  pixelScale_ = pixelScale > 0 ? pixelScale : 1;
}

// Flips y and adds the bars around the viewport. With a drawable 2000 high, a viewport at y 100
// and 1800 high, and scale 2, the bar above is 100 pixels: y 1800 lands at point 50 and y 0 at
// point 950.
UiDrawer::Point UiDrawer::ToPoints(float x, float y) const {
  float top = static_cast<float>(drawableHeight_ - (viewport_.y + viewport_.height));
  return {(static_cast<float>(viewport_.x) + x) / pixelScale_,
          (top + static_cast<float>(viewport_.height) - y) / pixelScale_};
}

// Splits the text into lines, then centres the block vertically in the rectangle and aligns each
// line on its own. Text taller than the rectangle spills out equally above and below, as nothing
// clips it here. Sizes come in as pixels and are divided by the pixel scale for ImGui.
void UiDrawer::DrawText(ImDrawList* dl, const std::string& text, const engine::PixelRect& r, float sizePx, int align,
                        engine::Color color, bool wrap, float outlinePx, engine::Color outline) {
  fonts_.Want(text);
  const float size = std::max(sizePx, 1.f) / pixelScale_;
  ImFont* font = fonts_.fontFor(std::max(sizePx, 1.f));
  const float width = r.width / pixelScale_;
  // Lines first (explicit breaks, then wrapping at the rectangle's width), so each can be aligned.
  std::vector<std::pair<const char*, const char*>> lines;
  const char* s = text.c_str();
  const char* end = s + text.size();
  while (s < end) {
    const char* nl = std::find(s, end, '\n');
    const char* ls = s;
    while (ls < nl) {
      // Wrapping is given up when the rectangle is no wider than the font size; the whole line
      // then runs past the edge.
      const char* cut = wrap && width > size ? font->CalcWordWrapPositionA(size / font->FontSize, ls, nl, width) : nl;
      // Without this step a cut at the line's start would loop forever. Bytes of the form 10xxxxxx
      // continue a UTF-8 character, so they stay with its first byte.
      if (cut <= ls) {  // not even one character fits: take one whole character anyway
        cut = ls + 1;
        while (cut < nl && (static_cast<unsigned char>(*cut) & 0xc0) == 0x80) ++cut;
      }
      lines.emplace_back(ls, cut);
      ls = cut;
      while (ls < nl && *ls == ' ') ++ls;
    }
    // An empty line still takes up height: "a, break, break, b" gives three lines. A break at the
    // very end adds none.
    if (nl == s) lines.emplace_back(s, s);
    s = nl + 1;
  }
  const float lineH = size * 1.15f;
  Point tl = ToPoints(r.x, r.y + r.height);
  // With size 20 a line is 23 high, so two lines in a rectangle 100 high start 27 below its top.
  float y = tl.y + (r.height / pixelScale_ - lineH * static_cast<float>(lines.size())) * 0.5f;
  for (auto [a, b] : lines) {
    float w = font->CalcTextSizeA(size, FLT_MAX, 0, a, b).x;
    float x = align < 0 ? tl.x : align > 0 ? tl.x + width - w : tl.x + (width - w) * 0.5f;
    const ImVec2 at(std::floor(x), std::floor(y));
    if (outlinePx > 0.25f && outline.a > 0 && a != b)
      outlined_.Add(dl, font, size, at, a, b, ToColor(color), ToColor(outline), outlinePx / pixelScale_, pixelScale_);
    else
      dl->AddText(font, size, at, ToColor(color), a, b);
    y += lineH;
  }
}

// Projects each 3D label to the viewport and sizes it by its distance, so it shrinks like an
// object in the scene. Labels are not tested against scene depth here.
void UiDrawer::DrawLabels(const SceneView& view) {
  if (!view.hasCamera || viewport_.height <= 0) return;
  const float aspect = static_cast<float>(viewport_.width) / static_cast<float>(viewport_.height);
  Mat4 vp = SceneRenderer::ViewProjection(view.camera, aspect);
  engine::Vec3 fwd = view.camera.rotation * engine::Vec3::Forward();
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  // Half the vertical field of view in radians: degrees times pi over 360.
  const float tanHalf = std::tan(view.camera.fieldOfView * 3.14159265f / 360.f);
  for (const LabelDraw& l : view.labels) {
    float depth = engine::Dot(l.position - view.camera.position, fwd);
    // A point at or behind the near plane has no usable perspective projection and could show up
    // mirrored on screen.
    if (!view.camera.orthographic && depth <= view.camera.nearClip) continue;
    float w = 0;
    engine::Vec3 ndc = vp.Project(l.position, w);
    float sx = (ndc.x * 0.5f + 0.5f) * static_cast<float>(viewport_.width);
    float sy = (ndc.y * 0.5f + 0.5f) * static_cast<float>(viewport_.height);
    // World units the view spans from bottom to top at the label's depth. At 60 degrees and depth
    // 10 that is about 11.5, so a label 1 unit high in a viewport of 1920 pixels gets about 166
    // pixels.
    float unitsHigh = view.camera.orthographic ? 2 * view.camera.orthographicSize : 2 * depth * tanHalf;
    float px = l.worldHeight * static_cast<float>(viewport_.height) / std::max(unitsHigh, 1e-3f);
    if (px < 2) continue;
    // The rectangle is centred on the projected point and far wider than a usual label, so
    // DrawText's centring puts the text right on that point.
    engine::PixelRect r{sx - 2000, sy - px, 4000, 2 * px};
    DrawText(dl, l.text, r, px, 0, l.color, false);
  }
}

// Goes through the items in list order, which is what puts later ones on top. The background list
// lies beneath ImGui's windows, so the editor, being a window, shows above all items.
void UiDrawer::DrawItems(const std::vector<UiItem>& items) {
  ImDrawList* dl = ImGui::GetBackgroundDrawList();
  for (const UiItem& it : items) {
    if (it.inBackdrop) continue;  // the renderer drew it as the backdrop, or it is hidden under that
    Point a = ToPoints(it.rect.x, it.rect.y + it.rect.height);
    Point b = ToPoints(it.rect.x + it.rect.width, it.rect.y);
    switch (it.kind) {
      case UiItem::Kind::Image:
        DrawImage(dl, it);
        break;
      case UiItem::Kind::Blur:
        if (blurTexture_ && viewport_.width > 0 && viewport_.height > 0) {
          // The texture is the whole viewport, rows from the bottom.
          const float w = static_cast<float>(viewport_.width), h = static_cast<float>(viewport_.height);
          // Takes the part of the blurred scene that lies exactly behind the item. The v
          // coordinate is larger at the top because the rows start at the bottom: an item over the
          // lower half of the screen runs from v 0.5 at its top to 0 at its bottom.
          dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(blurTexture_)), ImVec2(a.x, a.y),
                       ImVec2(b.x, b.y), ImVec2(it.rect.x / w, (it.rect.y + it.rect.height) / h),
                       ImVec2((it.rect.x + it.rect.width) / w, it.rect.y / h), ToColor(it.color));
        }
        break;
      case UiItem::Kind::Text:
        DrawText(dl, it.text, it.rect, it.fontSize, it.align, it.color, true, it.outlineWidth, it.outlineColor);
        break;
      case UiItem::Kind::Input:
        if (it.input && it.input == editing_.get()) {
          DrawEditor(it);
        } else {
          // Keeps the text 8 pixels clear of the field's left and right edges.
          engine::PixelRect inner{it.rect.x + 8, it.rect.y, it.rect.width - 16, it.rect.height};
          DrawText(dl, it.text, inner, it.fontSize, -1, it.color, false);
        }
        break;
    }
  }
}

// Picks the first look that applies: the sprite's texture, a rounded card, a plain rectangle for
// items without a button, or a drawn key. A sprite without a texture therefore still gets a shape
// in its colour.
void UiDrawer::DrawImage(ImDrawList* dl, const UiItem& it) {
  Point a = ToPoints(it.rect.x, it.rect.y + it.rect.height);
  Point b = ToPoints(it.rect.x + it.rect.width, it.rect.y);
  if (unsigned tex = sprites_.Get(it.sprite)) {
    // Swapping the start and end texture coordinates on an axis mirrors the picture without moving
    // its rectangle.
    dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex)), ImVec2(a.x, a.y), ImVec2(b.x, b.y),
                 ImVec2(it.flipX ? 1.f : 0.f, it.flipY ? 1.f : 0.f), ImVec2(it.flipX ? 0.f : 1.f, it.flipY ? 0.f : 1.f),
                 ToColor(it.color));
    return;
  }
  if (it.rounded) {
    dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), ToColor(it.color), std::min(b.y - a.y, b.x - a.x) * 0.12f);
    return;
  }
  if (!it.button) {
    dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), ToColor(it.color));
    return;
  }
  // A button is a rounded key with a darker lip below it, so it looks pressable.
  const float rounding = std::min(b.y - a.y, b.x - a.x) * 0.32f, lip = (b.y - a.y) * 0.07f;
  engine::Color dark = engine::Color::Lerp(it.color, engine::Color{0, 0, 0, it.color.a}, 0.3f);
  // The lip is painted first and shifted down, so the key covers all but its lower edge. For a
  // button 300 wide and 100 high the corners are 32 and the lip sticks out 7 below the item's
  // rectangle, while the shine spans 10 to 26 from the top.
  dl->AddRectFilled(ImVec2(a.x, a.y + lip), ImVec2(b.x, b.y + lip), ToColor(dark), rounding);
  dl->AddRectFilled(ImVec2(a.x, a.y), ImVec2(b.x, b.y), ToColor(it.color), rounding);
  engine::Color shine{1, 1, 1, 0.14f * it.color.a};
  const float inset = rounding * 0.8f, top = a.y + (b.y - a.y) * 0.1f;
  dl->AddRectFilled(ImVec2(a.x + inset, top), ImVec2(b.x - inset, top + (b.y - a.y) * 0.16f), ToColor(shine),
                    (b.y - a.y) * 0.08f);
}

void UiDrawer::DrawOverlay(const std::vector<engine::OverlayLabel>& labels) {
  ImDrawList* dl = ImGui::GetForegroundDrawList();
  const float h = static_cast<float>(viewport_.height);
  for (const engine::OverlayLabel& l : labels) {
    // Flip into the interface's bottom-up rectangles; the text sits at the rectangle's top.
    engine::PixelRect r{l.rect.x, h - l.rect.y - l.rect.height, l.rect.width, l.rect.height};
    float size = std::max(static_cast<float>(l.fontSize), 1.f);
    // Shrinks the box to one line at its top, using the same 1.15 line height as DrawText so that
    // its vertical centring leaves a single line in place. In a viewport 1000 high, a label at y
    // 10 with size 20 gets a box from 967 to 990.
    r.y = r.y + r.height - size * 1.15f;
    r.height = size * 1.15f;
    DrawText(dl, l.text, r, size, -1, l.color, false);
  }
}

// Lays a bare ImGui window over the field and edits the shared buffer in it. Text changes reach
// the field during typing, not just at the end.
void UiDrawer::DrawEditor(const UiItem& it) {
  Point a = ToPoints(it.rect.x, it.rect.y + it.rect.height);
  ImGui::SetNextWindowPos(ImVec2(a.x, a.y));
  ImGui::SetNextWindowSize(ImVec2(it.rect.width / pixelScale_, it.rect.height / pixelScale_));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(4, 4));
  ImGui::Begin("##edit", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoMove);
  ImGui::PopStyleVar();
  ImGui::PushFont(fonts_.font());
  // The window scale multiplies the font's own size, so the wanted size in points is divided by
  // that size. Text under 8 pixels is raised to 8.
  ImGui::SetWindowFontScale(std::max(static_cast<float>(it.fontSize), 8.f) / pixelScale_ / fonts_.font()->FontSize);
  ImGui::SetNextItemWidth(-1);
  // Focus is requested once, on the first frame of an edit; asking every frame would keep pulling
  // it back.
  if (focusEditor_) ImGui::SetKeyboardFocusHere();
  focusEditor_ = false;
  engine::InputField* field = editing_.get();
  const int limit = field ? field->characterLimit : 0;
  if (ImGui::InputText("##text", &buffer_, ImGuiInputTextFlags_EnterReturnsTrue)) {
    EndEditing();
  } else if (field && buffer_ != field->text()) {
    field->SetText(buffer_);  // the field applies its character limit
    if (limit > 0) buffer_ = field->text();
  }
  // Typed text does not pass through DrawText, so its characters are requested here.
  fonts_.Want(buffer_);
  ImGui::PopFont();
  ImGui::End();
}

// Submits the buffer before letting go of the field. The buffer keeps its old text until the next
// edit refills it.
void UiDrawer::EndEditing() {
  if (engine::InputField* f = editing_.get()) f->Submit(buffer_);
  editing_.reset();
}

// Handles hover, then press, then release, so a press and release within one frame still reach the
// button in order. Hover must come first because the click on release depends on it. With nothing
// under the pointer both targets are null, which ends the hover and, on a press, the edit.
void UiDrawer::HandlePointer(const std::vector<UiItem>& items, const PointerState& p) {
  int hit = UiCollector::HitTest(items, p.position);
  engine::Button* over = hit >= 0 ? items[static_cast<size_t>(hit)].button.get() : nullptr;
  engine::InputField* field = hit >= 0 ? items[static_cast<size_t>(hit)].input.get() : nullptr;
  if (over != hovered_.get()) {
    if (engine::Button* old = hovered_.get()) old->PointerExit();
    if (over) over->PointerEnter();
    hovered_ = over;
  }
  if (p.pressed) {
    // The old field is submitted before the buffer is refilled for a new one; otherwise it would
    // receive the wrong text. A press on the field already being edited changes nothing.
    if (editing_ && field != editing_.get()) EndEditing();
    if (field && field != editing_.get()) {
      editing_ = field;
      buffer_ = field->text();
      focusEditor_ = true;
    }
    if (over) over->PointerDown();
    pressed_ = over;
  }
  if (p.released) {
    // The release goes to the button that took the press, whatever is under the pointer now.
    engine::Button* down = pressed_.get();
    pressed_.reset();
    // The button clicks itself when it is still hovered (a press that slid off is no click).
    if (down) down->PointerUp();
  }
}

}  // namespace desktop
