/*
 * Turns each outlined text into one textured rectangle. Add looks the request up in a map, has
 * Make draw the picture on a miss, and queues its texture in the caller's draw list. When Make
 * fails, the entry is dropped and AddCopies writes the glyphs directly, so the next call tries
 * again. Sweep runs at the start of Add and discards pictures by the frame they were last used in.
 */
#include "app/desktop/outlined_text.h"

#include <GL/glcorearb.h>
#include <imgui_impl_opengl3.h>

#include <cmath>
#include <cstring>

#include "app/desktop/color_target.h"

namespace desktop {
namespace {

// A picture last used in frame 100 survives the sweep of frame 160 and goes in that of frame 161.
constexpr int kKeepFrames = 60;

// The source factor is one because the colour already carries its alpha. Half-covered white is
// stored as 0.5 and adds 0.5 over black; multiplying by alpha again would give 0.25 and darken the
// edges.
void PremultipliedBlend(const ImDrawList*, const ImDrawCmd*) {
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

void OutlinedText::AddCopies(ImDrawList* dl, ImFont* font, float size, ImVec2 at, const char* begin, const char* end,
                             ImU32 color, ImU32 outlineColor, float outline) {
  // Eight offset copies under the text: an outline that reads on any background.
  for (int k = 0; k < 8; ++k) {
    const float ang = static_cast<float>(k) * 0.785398f;
    dl->AddText(font, size, ImVec2(at.x + outline * std::cos(ang), at.y + outline * std::sin(ang)), outlineColor, begin,
                end);
  }
  dl->AddText(font, size, at, color, begin, end);
}

void OutlinedText::Add(ImDrawList* dl, ImFont* font, float size, ImVec2 at, const char* begin, const char* end,
                       ImU32 color, ImU32 outlineColor, float outline, float pixelScale) {
  const int frame = ImGui::GetFrameCount();
  Sweep(frame);
  // The key holds everything that changes the pixels, but not the position, so moving text reuses
  // its picture. The raw bytes after the text have a fixed total size, so different requests
  // cannot run together into the same key.
  std::string key(begin, end);
  const float numbers[] = {size, outline, pixelScale};
  const ImU32 colours[] = {color, outlineColor};
  key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
  key.append(reinterpret_cast<const char*>(colours), sizeof colours);
  key.append(reinterpret_cast<const char*>(&font), sizeof font);
  auto [it, added] = pictures_.try_emplace(key);
  Picture& p = it->second;
  if (added && !Make(p, font, size, begin, end, color, outlineColor, outline, pixelScale)) {
    pictures_.erase(it);
    AddCopies(dl, font, size, at, begin, end, color, outlineColor, outline);
    return;
  }
  p.lastFrame = frame;
  const ImVec2 a(at.x - p.pad, at.y - p.pad), b(a.x + p.width, a.y + p.height);
  // Callbacks run when the list is rendered, not here, so the blend change brackets just this
  // image; the reset makes the backend restore its own state for what follows.
  dl->AddCallback(PremultipliedBlend, nullptr);
  // Rendered with its top row last, as a framebuffer's rows go.
  dl->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(p.target.color())), a, b, ImVec2(0, 1), ImVec2(1, 0));
  dl->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
}

bool OutlinedText::Make(Picture& p, ImFont* font, float size, const char* begin, const char* end, ImU32 color,
                        ImU32 outlineColor, float outline, float pixelScale) {
  const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, begin, end);
  // A whole number of points around the text, so its glyphs keep their sub-pixel offsets.
  p.pad = std::ceil(outline) + 1;
  // An outline of 2 gives a pad of 3, so text 50.4 points wide takes ceil(56.4) = 57 points, or
  // 114 pixels at scale 2.
  p.width = std::ceil(extent.x + 2 * p.pad);
  p.height = std::ceil(extent.y + 2 * p.pad);
  const int w = std::max(1, static_cast<int>(std::lround(p.width * pixelScale)));
  const int h = std::max(1, static_cast<int>(std::lround(p.height * pixelScale)));
  if (w > 4096 || h > 4096 || !p.target.Make(w, h)) return false;

  ImDrawList list(ImGui::GetDrawListSharedData());
  list._ResetForNewFrame();
  list.PushClipRect(ImVec2(0, 0), ImVec2(p.width, p.height));
  // A list made by hand starts without a clip rectangle or texture, and AddText expects the font's
  // atlas to be current.
  list.PushTextureID(font->ContainerAtlas->TexID);
  AddCopies(&list, font, size, ImVec2(p.pad, p.pad), begin, end, color, outlineColor, outline);
  ImDrawList* lists[] = {&list};
  ImDrawData data;
  data.Valid = true;
  data.CmdLists = lists;
  data.CmdListsCount = 1;
  data.TotalVtxCount = list.VtxBuffer.Size;
  data.TotalIdxCount = list.IdxBuffer.Size;
  data.DisplayPos = ImVec2(0, 0);
  data.DisplaySize = ImVec2(p.width, p.height);
  data.FramebufferScale = ImVec2(pixelScale, pixelScale);

  // This runs while the interface is still being built, so the caller's framebuffer and viewport
  // are put back afterwards. The scissor test goes off because it would also limit the clear.
  GLint previous = 0, viewport[4];
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, p.target.fbo());
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, w, h);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  // Blended into transparent black, the colour comes out multiplied by its coverage.
  ImGui_ImplOpenGL3_RenderDrawData(&data);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  // Drawn once: the picture keeps only its texture.
  p.target.ReleaseFramebuffer();
  ++drawn_;
  return true;
}

void OutlinedText::Sweep(int frame) {
  if (frame == sweptFrame_) return;
  sweptFrame_ = frame;
  for (auto it = pictures_.begin(); it != pictures_.end();)
    if (frame - it->second.lastFrame > kKeepFrames) {
      it = pictures_.erase(it);
    } else {
      ++it;
    }
}

}  // namespace desktop
