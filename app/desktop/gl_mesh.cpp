/*
 * Generates triangle lists for simple shapes and uploads them as indexed OpenGL buffers. The shape
 * functions return three vertices per triangle and need not care which way a triangle turns; the
 * constructor sends the list through Index, which settles the turning direction and merges equal
 * vertices, and then fills the buffers that Draw uses. The object owns its GL names and passes
 * them on by move, so a GL context must be current when it is built, drawn or released.
 */
#include "app/desktop/gl_mesh.h"

#include <GL/glcorearb.h>

#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace desktop {
namespace {

constexpr float kPi = 3.14159265f;

// Cuts the quad along the diagonal from corner 0 to corner 2, so the corners must be given in
// order around its edge. One normal for all six vertices keeps the face flat.
void Face(std::vector<GlMesh::Vertex>& out, const float (&c)[4][3], const float (&n)[3]) {
  const int order[6] = {0, 1, 2, 0, 2, 3};
  for (int i : order) out.push_back({c[i][0], c[i][1], c[i][2], n[0], n[1], n[2]});
}

// A point on a sphere of radius 0.5 whose centre is shifted by `dy` along y.
GlMesh::Vertex SpherePoint(float theta, float phi, float dy) {
  // theta runs down from the +y pole and phi turns around the y axis; the normal ignores dy
  // because shifting the centre does not change directions.
  float nx = std::sin(theta) * std::cos(phi), ny = std::cos(theta), nz = std::sin(theta) * std::sin(phi);
  return {0.5f * nx, 0.5f * ny + dy, 0.5f * nz, nx, ny, nz};
}

void Strip(std::vector<GlMesh::Vertex>& out, GlMesh::Vertex a, GlMesh::Vertex b, GlMesh::Vertex c,
           GlMesh::Vertex d) {
  out.insert(out.end(), {a, b, c, a, c, d});
}

}  // namespace

GlMesh::Indexed GlMesh::Index(const std::vector<Vertex>& tris) {
  // Shared corners are stored once and drawn by index: a software renderer shades vertices
  // on one thread, and a sphere's triangles repeat each corner about six times.
  Indexed out;
  // Position and normal together are the key, compared exactly. A box corner therefore stays three
  // vertices, one per face: 24 vertices for 36 indices.
  std::map<std::array<float, 6>, unsigned> seen;
  auto add = [&](const Vertex& v) {
    auto [it, added] = seen.try_emplace({v.px, v.py, v.pz, v.nx, v.ny, v.nz}, static_cast<unsigned>(out.vertices.size()));
    if (added) out.vertices.push_back(v);
    out.indices.push_back(it->second);
  };
  // Every triangle turns counter-clockwise seen from the side its normals point to, so the
  // back of a closed shape can be culled; triangles without area (at a sphere's poles) draw
  // nothing and are left out.
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vertex &a = tris[i], &b = tris[i + 1], &c = tris[i + 2];
    const float ux = b.px - a.px, uy = b.py - a.py, uz = b.pz - a.pz;
    const float vx = c.px - a.px, vy = c.py - a.py, vz = c.pz - a.pz;
    const float cx = uy * vz - uz * vy, cy = uz * vx - ux * vz, cz = ux * vy - uy * vx;
    // Negative when the triangle turns clockwise seen from its normals' side; swapping b and c
    // below then reverses it. The horizontal quad with h = 1 has cy = -4 and normals summing to 3
    // along y, so facing is -12 and its triangles are swapped.
    const float facing = cx * (a.nx + b.nx + c.nx) + cy * (a.ny + b.ny + c.ny) + cz * (a.nz + b.nz + c.nz);
    // The cross product is twice the area, so this drops triangles smaller than about 5e-8.
    if (cx * cx + cy * cy + cz * cz < 1e-14f) continue;
    add(a);
    add(facing < 0 ? c : b);
    add(facing < 0 ? b : c);
  }
  return out;
}

GlMesh::GlMesh(const std::vector<Vertex>& tris) {
  const Indexed mesh = Index(tris);
  const std::vector<Vertex>& unique = mesh.vertices;
  const std::vector<unsigned>& indices = mesh.indices;
  count_ = static_cast<int>(indices.size());
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(unique.size() * sizeof(Vertex)), unique.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be bound first; Draw then needs to bind only
  // the vertex array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
  glEnableVertexAttribArray(1);
  // Relies on Vertex being six packed floats with the position first.
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
}

GlMesh::~GlMesh() { Release(); }

GlMesh::GlMesh(GlMesh&& o) noexcept { *this = std::move(o); }

GlMesh& GlMesh::operator=(GlMesh&& o) noexcept {
  if (this != &o) {
    // Releasing before the swaps leaves o holding zeros, so its destructor deletes nothing.
    Release();
    std::swap(vao_, o.vao_);
    std::swap(vbo_, o.vbo_);
    std::swap(ibo_, o.ibo_);
    std::swap(count_, o.count_);
  }
  return *this;
}

void GlMesh::Release() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
  // Zeroed names make a second Release do nothing and Draw return early.
  vao_ = vbo_ = ibo_ = 0;
  count_ = 0;
}

void GlMesh::Draw() const {
  if (!vao_) return;
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
}

std::vector<GlMesh::Vertex> GlMesh::Box() {
  std::vector<Vertex> v;
  const float h = 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      float n[3] = {0, 0, 0};
      n[axis] = static_cast<float>(sign);
      // The other two axes in cyclic order: axis 1 gives u = 2 and w = 0. Both signs use the same
      // corner order, so the faces on the negative side come out reversed and rely on Index to
      // turn them.
      int u = (axis + 1) % 3, w = (axis + 2) % 3;
      float c[4][3];
      const float su[4] = {-h, h, h, -h}, sw[4] = {-h, -h, h, h};
      for (int i = 0; i < 4; ++i) {
        c[i][axis] = sign * h;
        c[i][u] = su[i];
        c[i][w] = sw[i];
      }
      Face(v, c, n);
    }
  return v;
}

std::vector<GlMesh::Vertex> GlMesh::Sphere(int rings, int segments) {
  std::vector<Vertex> v;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // In the first ring t0 is 0, so both upper corners meet at the pole and one triangle of each
      // patch has no area.
      float t0 = kPi * r / rings, t1 = kPi * (r + 1) / rings;
      float p0 = 2 * kPi * s / segments, p1 = 2 * kPi * (s + 1) / segments;
      Strip(v, SpherePoint(t0, p0, 0), SpherePoint(t1, p0, 0), SpherePoint(t1, p1, 0), SpherePoint(t0, p1, 0));
    }
  return v;
}

std::vector<GlMesh::Vertex> GlMesh::Capsule(int rings, int segments, bool capped) {
  std::vector<Vertex> v;
  // Either form is 2 tall in total.
  const float half = capped ? 0.5f : 1.f;  // the straight part; caps add 0.5 each way
  for (int s = 0; s < segments; ++s) {
    float p0 = 2 * kPi * s / segments, p1 = 2 * kPi * (s + 1) / segments;
    float c0 = std::cos(p0), s0 = std::sin(p0), c1 = std::cos(p1), s1 = std::sin(p1);
    Vertex a{0.5f * c0, half, 0.5f * s0, c0, 0, s0}, b{0.5f * c0, -half, 0.5f * s0, c0, 0, s0};
    Vertex c{0.5f * c1, -half, 0.5f * s1, c1, 0, s1}, d{0.5f * c1, half, 0.5f * s1, c1, 0, s1};
    Strip(v, a, b, c, d);
    if (!capped) {
      Vertex top{0, half, 0, 0, 1, 0}, bottom{0, -half, 0, 0, -1, 0};
      Vertex at = a, dt = d, bb = b, cb = c;
      // The end discs reuse the rim positions with vertical normals, so the rim stays a sharp edge
      // instead of being shaded smoothly into the side.
      at.nx = at.nz = dt.nx = dt.nz = bb.nx = bb.nz = cb.nx = cb.nz = 0;
      at.ny = dt.ny = 1;
      bb.ny = cb.ny = -1;
      v.insert(v.end(), {top, dt, at, bottom, bb, cb});
      continue;
    }
    // Covers theta from 0 to pi / 2, which needs an even number of rings to meet the straight
    // part: with 8, r ends at 3 and the last t1 is 4/8 pi.
    for (int r = 0; r < rings / 2; ++r) {
      float t0 = kPi * r / rings, t1 = kPi * (r + 1) / rings;
      Strip(v, SpherePoint(t0, p0, half), SpherePoint(t1, p0, half), SpherePoint(t1, p1, half),
            SpherePoint(t0, p1, half));
      // Mirrors the band into the lower cap, with the ends exchanged so the angle still grows: for
      // 8 rings and r = 0, u0 is 7/8 pi and u1 is pi.
      float u0 = kPi - t1, u1 = kPi - t0;
      Strip(v, SpherePoint(u0, p0, -half), SpherePoint(u1, p0, -half), SpherePoint(u1, p1, -half),
            SpherePoint(u0, p1, -half));
    }
  }
  return v;
}

// h is half the side, so 0.5 gives a 1 by 1 square centred on the origin. With back faces culled
// it shows only from the side of its normal.
std::vector<GlMesh::Vertex> GlMesh::Quad(float h, bool horizontal) {
  std::vector<Vertex> v;
  if (horizontal) {
    const float c[4][3] = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
    const float n[3] = {0, 1, 0};
    Face(v, c, n);
  } else {
    // Faces the default camera, which looks along +z: its normal points to -z.
    const float c[4][3] = {{-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}};
    const float n[3] = {0, 0, -1};
    Face(v, c, n);
  }
  return v;
}

}  // namespace desktop
