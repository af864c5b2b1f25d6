// The outlined-label cache in a real OpenGL context (under a virtual display; skipped without
// one): a label is drawn into its picture once and that picture is shown again while its text,
// size and colours stay the same; a change of any of them draws a new one. The drawing runs in
// a child process with its own window.
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/desktop/imgui_layer.h"
#include "app/desktop/outlined_text.h"
#include "tests/desktop/gl_child.h"

namespace {

struct Label {
  const char* text;
  float size;
  ImU32 color, outline;
};

// The texture of the last image `dl` shows, 0 when none.
unsigned ShownTexture(const ImDrawList* dl) {
  unsigned shown = 0;
  for (const ImDrawCmd& c : dl->CmdBuffer)
    if (!c.UserCallback && c.ElemCount > 0)
      shown = static_cast<unsigned>(reinterpret_cast<intptr_t>(c.GetTexID()));
  return shown;
}

// How many texels of `texture` are not transparent.
int Covered(unsigned texture) {
  int w = 0, h = 0;
  const std::vector<unsigned char> rgba = gl_test::TexturePixels(texture, w, h);
  int n = 0;
  for (size_t i = 3; i < rgba.size(); i += 4) n += rgba[i] > 0;
  return n;
}

TEST(OutlinedTextCache, DrawsALabelOnceAndAgainOnlyWhenItsTextSizeOrColourChanges) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "no display";
  const int status = gl_test::InChild(96, 160, [](desktop::Window& window) {
    desktop::ImGuiLayer layer;
    std::string err;
    ASSERT_TRUE(layer.Init(window, err)) << err;
    desktop::OutlinedText cache;
    // One frame showing `l`; the texture it was shown from.
    auto show = [&](const Label& l) {
      layer.Begin();
      ImDrawList* dl = ImGui::GetBackgroundDrawList();
      // Vertices, not commands: the blend callbacks around the picture add commands anyway.
      const int before = dl->VtxBuffer.Size;
      cache.Add(dl, layer.fonts().font(), l.size, ImVec2(4, 4), l.text, l.text + std::strlen(l.text), l.color,
                l.outline, 2, 1);
      EXPECT_GT(dl->VtxBuffer.Size, before) << l.text << ": nothing drawn";
      const unsigned texture = ShownTexture(dl);
      layer.End();
      return texture;
    };
    const Label base{"Level 7", 24, IM_COL32(255, 255, 255, 255), IM_COL32(20, 20, 40, 255)};

    const unsigned first = show(base);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(cache.drawn(), 1);
    // Kept for showing, its framebuffer gone: the texture still holds the label.
    EXPECT_TRUE(glIsTexture(first));
    EXPECT_GT(Covered(first), 50);
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(show(base), first) << "frame " << frame;
    EXPECT_EQ(cache.drawn(), 1) << "an unchanged label was drawn again";

    const struct {
      const char* what;
      Label label;
    } changes[] = {
        {"text", {"Level 8", base.size, base.color, base.outline}},
        {"size", {base.text, 30, base.color, base.outline}},
        {"colour", {base.text, base.size, IM_COL32(255, 220, 0, 255), base.outline}},
        {"outline colour", {base.text, base.size, base.color, IM_COL32(120, 0, 0, 255)}},
    };
    int drawn = cache.drawn();
    for (const auto& c : changes) {
      const unsigned t = show(c.label);
      EXPECT_EQ(cache.drawn(), ++drawn) << c.what << " changed, not drawn again";
      EXPECT_NE(t, first) << c.what << " changed, the old picture shown";
      EXPECT_EQ(show(c.label), t) << c.what << ": the new picture not reused";
      EXPECT_EQ(cache.drawn(), drawn);
    }
    // The first label, still cached, is shown from its own picture again.
    EXPECT_EQ(show(base), first);
    EXPECT_EQ(cache.drawn(), drawn);
  });
  if (status == gl_test::kNoWindow) GTEST_SKIP() << "no OpenGL 3.3 window";
  EXPECT_EQ(status, 0) << "the drawing in the child failed (its output is above)";
}

}  // namespace
