// Where the interface layer puts things on the screen, checked on ImGui's draw lists (no GPU
// needed): game rectangles count from the bottom-left, overlay ones from the top-left.
#include <gtest/gtest.h>
#include <imgui.h>

#include "app/desktop/font_library.h"
#include "app/desktop/sprite_textures.h"
#include "app/desktop/ui_drawer.h"

namespace {

class DrawerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(540, 960);
    fonts.Init(desktop::FontLibrary::FindFontFile(), 32);
    unsigned char* px = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&px, &w, &h);
    drawer.SetGeometry({0, 0, 540, 960}, 960, 1.f);
    ImGui::NewFrame();
  }
  void TearDown() override { ImGui::DestroyContext(); }

  // Bounding box of what was drawn in `dl` from vertex `from` on (points, y down).
  static ImVec4 Bounds(const ImDrawList* dl, int from = 0) {
    ImVec4 b(1e9f, 1e9f, -1e9f, -1e9f);
    for (int i = from; i < dl->VtxBuffer.Size; ++i) {
      const ImDrawVert& v = dl->VtxBuffer[i];
      b.x = std::min(b.x, v.pos.x);
      b.y = std::min(b.y, v.pos.y);
      b.z = std::max(b.z, v.pos.x);
      b.w = std::max(b.w, v.pos.y);
    }
    return b;
  }

  desktop::FontLibrary fonts;
  desktop::SpriteTextures sprites;
  desktop::UiDrawer drawer{fonts, sprites};
};

TEST_F(DrawerFixture, ImagesAndTextLandWhereTheGameRectanglesAre) {
  desktop::UiItem panel;
  panel.rect = {100, 800, 200, 100};  // near the top of the screen, game pixels from the bottom
  panel.color = {1, 0, 0, 1};
  desktop::UiItem label;
  label.kind = desktop::UiItem::Kind::Text;
  label.rect = {0, 0, 540, 60};  // along the bottom
  label.text = "LEVEL 1";
  label.fontSize = 30;
  label.align = -1;
  label.color = {0, 0, 0, 1};
  drawer.DrawItems({panel});
  ImVec4 p = Bounds(ImGui::GetBackgroundDrawList());
  EXPECT_FLOAT_EQ(p.x, 100);
  EXPECT_FLOAT_EQ(p.y, 60);   // 960 - (800 + 100)
  EXPECT_FLOAT_EQ(p.z, 300);
  EXPECT_FLOAT_EQ(p.w, 160);
  const int before = ImGui::GetBackgroundDrawList()->VtxBuffer.Size;
  drawer.DrawItems({label});
  ImVec4 t = Bounds(ImGui::GetBackgroundDrawList(), before);
  EXPECT_GE(t.x, 0);
  EXPECT_LT(t.x, 10);        // left-aligned
  EXPECT_GT(t.y, 900);       // inside the bottom band
  EXPECT_LE(t.w, 960);
  EXPECT_LT(t.z, 270);       // "LEVEL 1" at 30 px is far narrower than the screen
}

TEST_F(DrawerFixture, OverlayLabelsCountFromTheTopLeft) {
  drawer.DrawOverlay({{{0, 0, 540, 19}, "16.7 ms (60 fps)", 19, {0, 0, 0.5f, 1}}});
  ImVec4 b = Bounds(ImGui::GetForegroundDrawList());
  ASSERT_LT(b.x, b.z) << "nothing drawn";
  EXPECT_LT(b.x, 5);
  EXPECT_GE(b.y, 0);
  EXPECT_LT(b.w, 30);  // at the top, not the bottom
}

}  // namespace
