#pragma once
// A static triangle mesh on the GPU (positions and normals, corners shared by index, every
// triangle counter-clockwise seen from where its normals point), and the builders of the unit
// shapes the scene uses: box 1×1×1, sphere of diameter 1, capsule and cylinder 2 high and
// 1 wide along y, plane 10×10 on xz, quad 1×1 on xy. Needs a current OpenGL 3.3 context.
#include <vector>

namespace desktop {

class GlMesh {
 public:
  struct Vertex {
    float px, py, pz, nx, ny, nz;
  };

  GlMesh() = default;
  explicit GlMesh(const std::vector<Vertex>& triangles);
  ~GlMesh();
  GlMesh(GlMesh&& o) noexcept;
  GlMesh& operator=(GlMesh&& o) noexcept;
  GlMesh(const GlMesh&) = delete;
  GlMesh& operator=(const GlMesh&) = delete;

  void Draw() const;

  // Each corner once, and the triangles as indices into them, every one counter-clockwise
  // about its normals; triangles without area left out.
  struct Indexed {
    std::vector<Vertex> vertices;
    std::vector<unsigned> indices;
  };
  static Indexed Index(const std::vector<Vertex>& triangles);

  static std::vector<Vertex> Box();
  static std::vector<Vertex> Sphere(int rings, int segments);
  // A cylinder of radius 0.5 between y = -h and y = h, with hemispherical caps when `capped`.
  static std::vector<Vertex> Capsule(int rings, int segments, bool capped);
  static std::vector<Vertex> Quad(float half, bool horizontal);

 private:
  void Release();
  unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
  int count_ = 0;
};

}  // namespace desktop
