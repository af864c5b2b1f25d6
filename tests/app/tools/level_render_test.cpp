// grapple render: the pictures hold the level's colliders in their layer colours and the
// predicted path of the recorded drags, as PNG and as SVG.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "app/commands.h"
#include "app/tools/level_picture.h"
#include "engine/runtime/log.h"
#include "tools_fixture.h"

namespace {

namespace fs = std::filesystem;

// Pixels within a small distance of an RGB colour (0..255).
int CountNear(cairo_surface_t* s, int r, int g, int b) {
  // Drawing that cairo still holds back must reach the image memory before the bytes are read
  // directly.
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  // Rows can be padded, so each row starts at y * stride and not at y * w * 4.
  const int stride = cairo_image_surface_get_stride(s);
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned char* p = data + y * stride + x * 4;  // B G R A in memory
      // The distance is the sum of the three channel differences, with alpha ignored: differences
      // of 4, 4 and 3 give 11 and count, 4, 4 and 4 give 12 and do not.
      if (std::abs(p[2] - r) + std::abs(p[1] - g) + std::abs(p[0] - b) < 12) ++n;
    }
  return n;
}

// The first half checks the gathered shapes, symbols and paths as data, the second runs the
// command and looks at the files it wrote. A failure in the first half therefore points at the
// gathering, not at the drawing.
TEST(LevelRender, PictureOfLevelTwoShowsItsWallsBounceWallAndBankShot) {
  engine::Log::SetStderr(false);
  app::LevelPicture p;
  std::string err;
  ASSERT_TRUE(app::GatherLevelPicture(GP_SOURCE_DIR "/assets", 2, p, err)) << err;
  int grapple = 0, bounce = 0;
  for (auto& s : p.shapes) {
    grapple += s.layerName == "Grapple";
    bounce += s.layerName == "Bounce";
  }
  EXPECT_EQ(grapple, 4);  // floor, left wall, pillar, target wall
  EXPECT_EQ(bounce, 1);   // the ceiling
  EXPECT_TRUE(p.hasFinish);
  // Must stop the test on failure, because the next lines index paths[0].
  ASSERT_EQ(p.paths.size(), 1u);
  EXPECT_EQ(p.paths[0].bounces.size(), 1u);
  EXPECT_TRUE(p.paths[0].hooked);
  bool player = false;
  for (auto& s : p.symbols) player = player || s.kind == "player";
  EXPECT_TRUE(player);

  // The process id keeps test processes running at the same time from overwriting each other's
  // pictures.
  const fs::path png = fs::temp_directory_path() / ("gp_render_" + std::to_string(::getpid()) + ".png");
  const fs::path svg = fs::temp_directory_path() / ("gp_render_" + std::to_string(::getpid()) + ".svg");
  // The command's own output is captured only to keep it out of the test log; the text is dropped.
  testing::internal::CaptureStdout();
  // The two calls differ only in the output file's extension, and that alone has to decide between
  // PNG and SVG.
  ASSERT_EQ(app::RunRender({"--assets", GP_SOURCE_DIR "/assets", "level2", "-o", png.string()}), 0);
  ASSERT_EQ(app::RunRender({"--assets", GP_SOURCE_DIR "/assets", "level2", "-o", svg.string()}), 0);
  testing::internal::GetCapturedStdout();

  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  // For an unreadable file cairo returns a surface in an error state, not null, so the status is
  // what tells whether pixels can be read.
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  // Fills are 90 % layer colour over the panel's background.
  auto blend = [](double c, double bg) { return static_cast<int>(std::lround(255 * (0.9 * c + 0.1 * bg))); };
  // The arguments come to (107, 121, 153): for red, 0.9 * 0.36 + 0.1 * 0.97 = 0.421, times 255 and
  // rounded. The limit of 5000 is only a lower bound, so small changes in layout or edge smoothing
  // do not matter.
  EXPECT_GT(CountNear(image, blend(0.36, 0.97), blend(0.42, 0.97), blend(0.56, 0.95)), 5000) << "grapple walls";
  // The same blend gives (243, 151, 61), far enough from the grapple colour that no pixel can
  // count for both.
  EXPECT_GT(CountNear(image, blend(0.95, 0.97), blend(0.55, 0.97), blend(0.16, 0.95)), 5000) << "bounce ceiling";
  cairo_surface_destroy(image);

  std::ifstream in(svg);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("<svg"), std::string::npos);
  EXPECT_GT(text.str().size(), 2000u);
  fs::remove(png);
  fs::remove(svg);
}

// Exit status 2 stands for a command line that cannot be used, here an unsupported extension or no
// output at all; status 1 for a usable one whose file cannot be written. Only the latter has to
// name the path in its message.
TEST(LevelRender, BadOutputsAreRefused) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(app::RunRender({"--assets", GP_SOURCE_DIR "/assets", "level1", "-o", "x.gif"}), 2);
  EXPECT_EQ(app::RunRender({"--assets", GP_SOURCE_DIR "/assets", "level1"}), 2);
  EXPECT_EQ(app::RunRender({"--assets", GP_SOURCE_DIR "/assets", "level1", "-o", "/nonexistent/dir/x.png"}), 1);
  std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("/nonexistent/dir/x.png"), std::string::npos) << said;
}

// Symbols come from the components' registered type names, whatever scene placed them.
TEST(LevelRender, AnObjectWithAnEnemyComponentIsDrawnAsAnEnemy) {
  engine::Log::SetStderr(false);
  tools_test::AssetsCopy assets("render");
  assets.Edit("scenes/level1.json", [](nlohmann::ordered_json& s) {
    s["objects"].push_back({{"name", "Thug"},
                            {"layer", "Enemy"},
                            {"position", {3, 1, 0}},
                            {"components", {{{"type", "Enemy"}}, {{"type", "BoxCollider"}, {"settings", {{"size", {1, 2, 1}}}}}}}});
  });
  app::LevelPicture p;
  std::string err;
  ASSERT_TRUE(app::GatherLevelPicture(assets.root(), 1, p, err)) << err;
  // Points into p.symbols, so p must not change while it is in use.
  const app::PictureSymbol* enemy = nullptr;
  for (auto& s : p.symbols)
    if (s.kind == "enemy") enemy = &s;
  ASSERT_NE(enemy, nullptr);
  EXPECT_EQ(enemy->object, "Thug");
  EXPECT_NEAR(enemy->at.x, 3, 1e-4);
  EXPECT_NEAR(enemy->at.y, 1, 1e-4);
  // The symbol comes from the Enemy component, the shape from the BoxCollider on the same object,
  // so both are checked.
  bool shape = false;
  for (auto& s : p.shapes) shape = shape || s.layerName == "Enemy";
  EXPECT_TRUE(shape);
}

}  // namespace
