#pragma once
// Draws a SceneView with OpenGL 3.3 core into an offscreen picture, then onto the screen:
//   1. shadow map: the solids that cast shadows, seen from the directional light
//   2. the picture: a sky gradient from the camera's background colour (lighter at the top);
//      lit solids (sun, sky/ground ambient, soft shadows from 3x3 filtered lookups, a rim
//      light; figures get an outline and are drawn over the level they touch); then
//      ribbons, dotted aim lines and particles, blended
//   3. onto the screen, bent by the ripples of distortion effects
// On request the picture is also blurred (downsampled, then a separable Gaussian in two
// passes, repeated) for panels that show the blurred scene behind them.
// Assumes a current context; Init() must succeed before Draw().
#include <string>
#include <vector>

#include "app/desktop/gl_mesh.h"
#include "app/desktop/mat4.h"
#include "app/desktop/scene_view.h"

namespace desktop {

class SceneRenderer {
 public:
  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // False with `err` when a shader does not compile or link or a framebuffer is refused.
  bool Init(std::string& err);
  // Draws into the current viewport (x, y, width, height in drawable pixels).
  void Draw(const SceneView& view, int x, int y, int width, int height);
  // Blurs the last drawn picture; blurredTexture() then holds it (0 before the first blur).
  void Blur(int iterations, float radius);
  unsigned blurredTexture() const { return blurred_ ? blur_[0].color : 0; }

  bool shadows = true;

  static Mat4 ViewProjection(const ViewCamera& camera, float aspect);

 private:
  struct ColorVertex {
    float x, y, z, r, g, b, a;
  };
  struct Target {
    unsigned fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  void Resize(Target& t, int width, int height, bool withDepth);
  void Release(Target& t);
  Mat4 LightViewProjection(const ViewCamera& camera, float aspect) const;
  void DrawShadowMap(const std::vector<SolidDraw>& solids, const Mat4& lightVp);
  void DrawSky(engine::Color background);
  void DrawSolids(const std::vector<SolidDraw>& solids, const Mat4& viewProj, const Mat4& lightVp,
                  engine::Vec3 eye, bool transparent);
  // `pixelWorld`: world size of one pixel at unit depth (perspective) or anywhere (orthographic).
  void BuildRibbon(const RibbonDraw& ribbon, const ViewCamera& camera, float pixelWorld, float refPixel);
  void BuildDots(const RibbonDraw& ribbon, const ViewCamera& camera, float pixelWorld, float refPixel);
  void BuildDisc(engine::Vec3 centre, float outer, float inner, engine::Color color, const ViewCamera& camera);
  void BuildParticles(const std::vector<ParticleDraw>& particles, const ViewCamera& camera);
  void DrawColored(const Mat4& viewProj);
  void Composite(const SceneView& view, const Mat4& viewProj, int x, int y, int width, int height);
  void FullScreen() const;
  const GlMesh& MeshFor(SolidShape shape) const;

  unsigned litProgram_ = 0, flatProgram_ = 0, depthProgram_ = 0, skyProgram_ = 0, postProgram_ = 0,
           blurProgram_ = 0;
  GlMesh box_, sphere_, capsule_, cylinder_, plane_, quad_;
  unsigned dynVao_ = 0, dynVbo_ = 0, emptyVao_ = 0;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  Target scene_;
  Target blur_[2];
  std::vector<ColorVertex> dynamic_;
  bool drawn_ = false, blurred_ = false;
};

}  // namespace desktop
