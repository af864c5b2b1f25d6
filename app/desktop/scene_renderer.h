#pragma once
// Draws a SceneView with OpenGL 3.3 core: the camera's background, solids lit by one
// directional light plus ambient, then ribbons and particles unlit and blended.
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

  // False with `err` when a shader does not compile or link.
  bool Init(std::string& err);
  // Draws into the current viewport, whose size gives the aspect.
  void Draw(const SceneView& view, int width, int height);

  static Mat4 ViewProjection(const ViewCamera& camera, float aspect);

 private:
  struct ColorVertex {
    float x, y, z, r, g, b, a;
  };
  void DrawSolids(const std::vector<SolidDraw>& solids, const Mat4& viewProj, bool transparent);
  // `pixelWorld`: world size of one pixel at unit depth (perspective) or anywhere (orthographic).
  void BuildRibbon(const RibbonDraw& ribbon, const ViewCamera& camera, float pixelWorld);
  void BuildParticles(const std::vector<ParticleDraw>& particles, const ViewCamera& camera);
  void DrawColored(const Mat4& viewProj);
  const GlMesh& MeshFor(SolidShape shape) const;

  unsigned litProgram_ = 0, flatProgram_ = 0;
  int litViewProj_ = -1, litModel_ = -1, litColor_ = -1, litLight_ = -1, flatViewProj_ = -1;
  GlMesh box_, sphere_, capsule_, cylinder_, plane_, quad_;
  unsigned dynVao_ = 0, dynVbo_ = 0;
  std::vector<ColorVertex> dynamic_;
};

}  // namespace desktop
