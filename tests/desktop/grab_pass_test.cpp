// The grab pass in a real OpenGL context (under a virtual display; skipped without one): a
// hidden copy camera that was asked to render is drawn through its own culling mask into a
// framebuffer texture, once per request, and a ripple whose material samples that render
// texture gets the picture.
#include <gtest/gtest.h>

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>
#include <SDL.h>

#include <array>
#include <cstdlib>

#include "app/desktop/grab_pass.h"
#include "app/desktop/scene_collector.h"
#include "app/desktop/window.h"
#include "engine/media/camera.h"
#include "engine/media/material.h"
#include "engine/media/shader.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/scene_loader.h"

namespace {

using json = nlohmann::json;

class Grab : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    std::string err;
    if (!window_.Open(64, 96, false, err)) GTEST_SKIP() << err;
    ASSERT_TRUE(pass_.Init(err)) << err;
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

  // A red box the copy sees and a green one on the effect's own layer, which it leaves out.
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
  static std::array<int, 3> Texel(unsigned tex, int w, int h, int x, int y) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * h * 4);
    glBindTexture(GL_TEXTURE_2D, tex);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2]};
  }

  desktop::Window window_;
  desktop::GrabPass pass_;
};

TEST_F(Grab, CopyCameraRendersThroughItsMaskOncePerRequest) {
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
  auto wall = Texel(tex, 64, 96, 16, 48), effect = Texel(tex, 64, 96, 48, 48);
  EXPECT_GT(wall[0], wall[2] + 20) << "the brown wall is in the copy";
  EXPECT_LT(effect[2] - effect[0], 30) << "the teal box on the effect's layer is not";

  pass_.Render(e);
  EXPECT_EQ(pass_.rendered(), 1) << "not asked again: not drawn again";
  e.RunFrames(1);
  pass_.Render(e);
  EXPECT_EQ(pass_.rendered(), 2);

  desktop::SceneView view;
  view.ripples.push_back({});
  view.ripples[0].grabSource = copy->targetTexture.get();
  pass_.Resolve(view);
  EXPECT_EQ(view.ripples[0].grabTexture, tex) << "the distortion material's grab texture is that picture";
}

}  // namespace
