/*
 * Builds the matrices that carry a point from object space to OpenGL clip space, and multiplies
 * them. Vectors are columns, so the right factor acts first and the full chain is projection *
 * view * pose. Project then applies the result to one point.
 */
#include "app/desktop/mat4.h"

#include <cmath>

namespace desktop {

Mat4 Mat4::Identity() {
  Mat4 r;
  for (int i = 0; i < 4; ++i) r.at(i, i) = 1;
  return r;
}

Mat4 Mat4::Pose(engine::Vec3 p, engine::Quat q, engine::Vec3 s) {
  // Each column is a rotated local axis stretched by its scale, so scaling acts before rotation.
  engine::Vec3 x = q * engine::Vec3{s.x, 0, 0};
  engine::Vec3 y = q * engine::Vec3{0, s.y, 0};
  engine::Vec3 z = q * engine::Vec3{0, 0, s.z};
  Mat4 r = Identity();
  r.at(0, 0) = x.x; r.at(1, 0) = x.y; r.at(2, 0) = x.z;
  r.at(0, 1) = y.x; r.at(1, 1) = y.y; r.at(2, 1) = y.z;
  r.at(0, 2) = z.x; r.at(1, 2) = z.y; r.at(2, 2) = z.z;
  r.at(0, 3) = p.x; r.at(1, 3) = p.y; r.at(2, 3) = p.z;
  return r;
}

Mat4 Mat4::View(engine::Vec3 p, engine::Quat q) {
  // The engine is left-handed (+z forward); OpenGL's eye space looks down -z, so the view
  // flips z after undoing the camera pose.
  // Rows of the inverse rotation are the camera axes in world space.
  Mat4 r = Identity();
  engine::Vec3 right = q * engine::Vec3{1, 0, 0};
  engine::Vec3 up = q * engine::Vec3{0, 1, 0};
  engine::Vec3 fwd = q * engine::Vec3{0, 0, 1};
  r.at(0, 0) = right.x; r.at(0, 1) = right.y; r.at(0, 2) = right.z;
  r.at(1, 0) = up.x;    r.at(1, 1) = up.y;    r.at(1, 2) = up.z;
  r.at(2, 0) = -fwd.x;  r.at(2, 1) = -fwd.y;  r.at(2, 2) = -fwd.z;
  // Minus each row dotted with p puts the camera itself at the origin; the third term is positive
  // because its row is already negated.
  r.at(0, 3) = -engine::Dot(right, p);
  r.at(1, 3) = -engine::Dot(up, p);
  r.at(2, 3) = engine::Dot(fwd, p);
  return r;
}

Mat4 Mat4::Perspective(float fovDegrees, float aspect, float n, float f) {
  float t = 1.f / std::tan(fovDegrees * 3.14159265f / 360.f);
  Mat4 r;
  r.at(0, 0) = t / aspect;
  r.at(1, 1) = t;
  // Depth runs from -1 at the near plane to 1 at the far one. With n 1 and f 3 the terms are -2
  // and -3: z = -1 gives (2 - 3) / 1 = -1, z = -3 gives (6 - 3) / 3 = 1.
  r.at(2, 2) = (f + n) / (n - f);
  r.at(2, 3) = 2 * f * n / (n - f);
  r.at(3, 2) = -1;
  return r;
}

Mat4 Mat4::Orthographic(float halfHeight, float aspect, float n, float f) {
  Mat4 r = Identity();
  r.at(0, 0) = 1.f / (halfHeight * aspect);
  r.at(1, 1) = 1.f / halfHeight;
  r.at(2, 2) = -2.f / (f - n);
  r.at(2, 3) = -(f + n) / (f - n);
  return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += at(i, k) * o.at(k, j);
      r.at(i, j) = s;
    }
  return r;
}

engine::Vec3 Mat4::Project(engine::Vec3 p, float& w) const {
  float v[4] = {p.x, p.y, p.z, 1};
  float out[4];
  for (int i = 0; i < 4; ++i) out[i] = at(i, 0) * v[0] + at(i, 1) * v[1] + at(i, 2) * v[2] + at(i, 3) * v[3];
  w = out[3];
  // A point in the camera's plane has no projection and comes back as zero; behind a perspective
  // camera w is negative, which callers must check themselves.
  float iw = std::fabs(w) > 1e-9f ? 1.f / w : 0.f;
  return {out[0] * iw, out[1] * iw, out[2] * iw};
}

}  // namespace desktop
