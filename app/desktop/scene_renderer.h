#pragma once
// Draws a SceneView with OpenGL 3.3 core:
//   1. shadow map: the solids that cast shadows, seen from the directional light
//   2. the picture: a sky gradient from the camera's background colour (lighter at the top);
//      lit solids (sun, sky/ground ambient, soft shadows from a filtered lookup, a rim
//      light; figures get an outline and are drawn over the level they touch); then
//      ribbons, dotted aim lines and particles, blended
//   3. onto the screen, bent by the ripples of distortion effects, when there are any
// The picture goes straight onto the screen when nothing needs it as a texture (a software
// renderer spends as long on a full-view copy as on drawing the view). When the interface
// asks for it, the picture is also blurred (downsampled, then a separable Gaussian in two
// passes, repeated) for panels that show the blurred scene behind them. The blurred picture
// is kept while the panels stay up, and while an opaque one covers the whole view only that
// blurred picture is drawn: the scene is hidden, so it is not drawn.
// Assumes a current context; Init() must succeed before Draw().
#include <string>
#include <vector>

#include "app/desktop/color_target.h"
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
  // Draws into the current viewport (x, y, width, height in drawable pixels), with the
  // backdrop the interface asks for.
  void Draw(const SceneView& view, int x, int y, int width, int height, const Backdrop& backdrop = {});
  // The blurred picture of this frame's backdrop (0 when none was asked for).
  unsigned blurredTexture() const { return blurred_ ? blur_[0].color() : 0; }

  bool shadows = true;

  static Mat4 ViewProjection(const ViewCamera& camera, float aspect);

 private:
  struct ColorVertex {
    float x, y, z, r, g, b, a;
  };
  Mat4 LightViewProjection(const ViewCamera& camera, float aspect) const;
  void DrawShadowMap(const std::vector<SolidDraw>& solids, const Mat4& lightVp);
  void DrawSky(engine::Color background);
  void DrawSolids(const std::vector<SolidDraw>& solids, const Mat4& viewProj, const Mat4& lightVp,
                  const ViewCamera& camera, bool transparent);
  // `pixelWorld`: world size of one pixel at unit depth (perspective) or anywhere (orthographic).
  void BuildRibbon(const RibbonDraw& ribbon, const ViewCamera& camera, float pixelWorld, float refPixel);
  void BuildDots(const RibbonDraw& ribbon, const ViewCamera& camera, float pixelWorld, float refPixel);
  void BuildDisc(engine::Vec3 centre, float outer, float inner, engine::Color color, const ViewCamera& camera);
  void BuildParticles(const std::vector<ParticleDraw>& particles, const ViewCamera& camera);
  void DrawColored(const Mat4& viewProj);
  // Into the viewport (x, y, width, height) of framebuffer `fbo`; the view-projection it used.
  Mat4 DrawScene(const SceneView& view, unsigned fbo, int x, int y, int width, int height);
  void Blur(int iterations, float radius);
  void Composite(const SceneView& view, const Mat4& viewProj, int x, int y, int width, int height);
  // The blurred picture, tinted, as the whole view.
  void DrawBackdrop(const Backdrop& backdrop, int x, int y, int width, int height);
  void FullScreen() const;
  // `forShadow`: the coarser round shapes, whose soft shadows read the same.
  const GlMesh& MeshFor(SolidShape shape, bool forShadow = false) const;

  // The lit shader without what a solid does not use, one variant for each set of these.
  enum { kDissolve = 1, kGloss = 2, kPattern = 4, kLitVariants = 8 };
  struct LitProgram {
    unsigned id = 0;
    int viewProj = -1, lightViewProj = -1, light = -1, eye = -1, shadowOn = -1, shadow = -1, model = -1,
        normalMatrix = -1, color = -1, color2 = -1, checker = -1, top = -1, gloss = -1, stripe = -1, cutoff = -1,
        actor = -1;
    unsigned drawing = 0;  // the drawing its per-drawing uniforms were last sent for
  };
  LitProgram lit_[kLitVariants];
  unsigned drawing_ = 0;  // counts DrawScene calls
  unsigned flatProgram_ = 0, depthProgram_ = 0, skyProgram_ = 0, postProgram_ = 0,
           blurProgram_ = 0, pictureProgram_ = 0;
  GlMesh box_, sphere_, capsule_, cylinder_, plane_, quad_;
  GlMesh shadowSphere_, shadowCapsule_;
  unsigned dynVao_ = 0, dynVbo_ = 0, emptyVao_ = 0;
  unsigned shadowFbo_ = 0, shadowTex_ = 0;
  ColorTarget scene_;
  ColorTarget blur_[2], backdrop_;
  float backdropTint_[6] = {};
  bool backdropMade_ = false;
  std::vector<ColorVertex> dynamic_;
  SceneView last_;  // the view last drawn, drawn again between scenes
  int viewWidth_ = 0, viewHeight_ = 0;  // the size the picture was last drawn for
  bool drawn_ = false, blurred_ = false;
};

}  // namespace desktop
