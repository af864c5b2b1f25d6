#pragma once
// A column-major 4×4 matrix, the layout OpenGL takes as is. Only what the 3D view needs:
// object poses, the camera's view and its projections.
#include <array>

#include "engine/runtime/math.h"

namespace desktop {

struct Mat4 {
  std::array<float, 16> m{};  // m[column * 4 + row]

  static Mat4 Identity();
  // Translation × rotation × scale: an object's pose in the world.
  static Mat4 Pose(engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale);
  // World to camera; the camera looks along its +z (the engine's forward) with +y up.
  static Mat4 View(engine::Vec3 position, engine::Quat rotation);
  // Vertical field of view in degrees.
  static Mat4 Perspective(float fovDegrees, float aspect, float nearClip, float farClip);
  // halfHeight: half the visible height in world units.
  static Mat4 Orthographic(float halfHeight, float aspect, float nearClip, float farClip);

  Mat4 operator*(const Mat4& o) const;
  float& at(int row, int col) { return m[col * 4 + row]; }
  float at(int row, int col) const { return m[col * 4 + row]; }
  // The point after the full transform and the perspective divide (w returned separately).
  engine::Vec3 Project(engine::Vec3 p, float& w) const;
};

}  // namespace desktop
