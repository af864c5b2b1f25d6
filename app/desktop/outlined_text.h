#pragma once
// Outlined text as one picture: the text over eight offset copies in the outline colour is
// rendered once into a texture, and that texture is drawn in their place while the text stays
// the same. Otherwise every copy's pixels are filled and blended each frame, which a software
// renderer pays for in full. Only the texture is kept: the framebuffer that draws it goes as
// soon as it is drawn. A picture not drawn for a second is let go.
// Guarantees: the picture is the nine draws at the same sub-pixel offsets, placed on whole
// pixels (it differs from drawing them one by one only in rounding, at the glyphs' edges); when
// a texture cannot be made the nine draws are added instead.
// Assumes a current OpenGL 3.3 context and an ImGui frame under way with the OpenGL backend.
// The pictures hold premultiplied colour and are drawn with the blend that matches.
#include <imgui.h>

#include <map>
#include <string>

#include "app/desktop/color_target.h"

namespace desktop {

class OutlinedText {
 public:
  OutlinedText() = default;
  OutlinedText(const OutlinedText&) = delete;
  OutlinedText& operator=(const OutlinedText&) = delete;

  // Adds `begin`..`end` at `at` (ImGui points, whole numbers) to `dl`, outlined `outline`
  // points wide; `pixelScale` drawable pixels per point.
  void Add(ImDrawList* dl, ImFont* font, float size, ImVec2 at, const char* begin, const char* end, ImU32 color,
           ImU32 outlineColor, float outline, float pixelScale);
  size_t cached() const { return pictures_.size(); }
  // How many pictures were drawn into their textures so far.
  int drawn() const { return drawn_; }

  // The nine draws, straight into `dl` (origin of the text at `at`).
  static void AddCopies(ImDrawList* dl, ImFont* font, float size, ImVec2 at, const char* begin, const char* end,
                        ImU32 color, ImU32 outlineColor, float outline);

 private:
  struct Picture {
    ColorTarget target;
    float width = 0, height = 0, pad = 0;  // points
    int lastFrame = 0;
  };
  bool Make(Picture& p, ImFont* font, float size, const char* begin, const char* end, ImU32 color,
            ImU32 outlineColor, float outline, float pixelScale);
  void Sweep(int frame);

  std::map<std::string, Picture> pictures_;
  int sweptFrame_ = -1;
  int drawn_ = 0;
};

}  // namespace desktop
