// The grab pass in a real OpenGL context (under a virtual display; skipped without one): a
// hidden copy camera that was asked to render is drawn through its own culling mask into a
// framebuffer texture, once per request, and a ripple whose material samples that render
// texture gets the picture. The drawing runs in a child process with its own window.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/desktop/grab_pass.h"
#include "app/desktop/scene_collector.h"
#include "engine/media/camera.h"
#include "engine/media/material.h"
#include "engine/media/shader.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/scene_loader.h"
#include "tests/desktop/gl_child.h"

namespace {

using json = nlohmann::json;

class Grab : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
  }
  // `body` in a child with its own window and pass; its status as gl_test::InChild gives it.
  template <class Body>
  int InChild(Body body) {
    return gl_test::InChild(64, 96, [&](desktop::Window&) {
      std::string err;
      ASSERT_TRUE(pass_.Init(err)) << err;
      body();
    });
  }

  // A brown wall the copy sees and a teal box on the effect's own layer, which it leaves out.
  void Place(engine::Engine& e) {
    json scene = {{"objects",
                   {{{"id", "cam"}, {"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 0, -10}},
                     {"components", {{{"type", "Camera"}, {"settings", {{"backgroundColor", "#000000"}}}},
                                     {{"type", "RenderTextureHelper"},
                                      {"settings", {{"MainCamera", "@cam"}, {"Materials", {"materials/punch_distortion.json"}},
                                                    {"CullingMask", {"Default"}}}}}}}},
                    {{"name", "Red"}, {"position", {-1.5, 0, 0}}, {"scale", {2, 6, 2}},
                     {"components", {{{"type", "MeshRenderer"}, {"settings", {{"material", "materials/grapple_wall.json"}}}}}}},
                    {{"name", "Effect"}, {"layer", "TransparentFX"}, {"position", {1.5, 0, 0}}, {"scale", {2, 6, 2}},
                     {"components", {{{"type", "MeshRenderer"}, {"settings", {{"material", "materials/bounce_wall.json"}}}}}}}}}};
    engine::SceneLoader::Result r;
    std::string err;
    ASSERT_TRUE(engine::SceneLoader::BuildSceneJson("grab.json", scene, r, err)) << err;
    for (auto& o : r.objects) e.Adopt(std::move(o));
    for (auto* root : r.roots) e.ActivateInWorld(*root, 1);
  }
  // The colour of a texel of a texture (row 0 at the bottom).
  static std::array<int, 3> Texel(unsigned tex, int x, int y) {
    int w = 0, h = 0;
    const std::vector<unsigned char> px = gl_test::TexturePixels(tex, w, h);
    const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
  }

  desktop::GrabPass pass_;
};

TEST_F(Grab, CopyCameraRendersThroughItsMaskOncePerRequest) {
  const int status = InChild([&] {
    engine::Log::SetStderr(false);
    engine::EngineConfig c;
    c.assetsRoot = GP_SOURCE_DIR "/assets";
    c.screenWidth = 64;
    c.screenHeight = 96;
    engine::Engine e(c);
    Place(e);
    e.RunFrames(1);
    engine::Camera* copy = nullptr;
    for (engine::Camera* cam : e.FindObjectsOfType<engine::Camera>())
      if (cam->gameObject().name() == "camCopy") copy = cam;
    ASSERT_TRUE(copy);
    pass_.Render(e);
    EXPECT_EQ(pass_.rendered(), 1);
    unsigned tex = pass_.TextureOf(copy->targetTexture.get());
    ASSERT_NE(tex, 0u);
    auto wall = Texel(tex, 16, 48), effect = Texel(tex, 48, 48);
    EXPECT_GT(wall[0], wall[2] + 20) << "the brown wall is in the copy";
    EXPECT_LT(effect[2] - effect[0], 30) << "the teal box on the effect's layer is not";

    pass_.Render(e);
    EXPECT_EQ(pass_.rendered(), 1) << "not asked again: not drawn again";

    // Asked again with the wall moved out of its sight: the new picture has no wall. With a
    // view to draw for, only when an effect there samples the picture.
    e.Find("Red")->transform().SetPosition({-1.5f, 50, 0});
    e.RunFrames(1);
    desktop::SceneView view;
    view.ripples.push_back({});
    pass_.Render(e, &view);
    EXPECT_EQ(pass_.rendered(), 1) << "no effect samples the copy: not drawn";
    view.ripples[0].grabSource = copy->targetTexture.get();
    pass_.Render(e, &view);
    EXPECT_EQ(pass_.rendered(), 2);
    wall = Texel(tex, 16, 48);
    EXPECT_LT(wall[0], wall[2] + 20) << "the copy shows the wall where it is now: gone";

    pass_.Resolve(view);
    EXPECT_EQ(view.ripples[0].grabTexture, tex) << "the distortion material's grab texture is that picture";
  });
  if (status == gl_test::kNoWindow) GTEST_SKIP() << "no OpenGL window";
  EXPECT_EQ(status, 0) << "the child's failures are printed above";
}

}  // namespace
