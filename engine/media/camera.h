#pragma once
// A camera: projection settings and the conversions between world, screen and viewport.
//
// Conventions: the camera looks along its object's forward axis (+z), up is its up axis.
// Screen points are pixels with the origin at the bottom-left of the camera's target (the
// screen, or its target texture), y up; viewport points are 0..1 over the camera's rect.
// The z of a screen or viewport point is the depth: the distance in front of the camera
// along its forward axis (not the distance to the eye).
// The main camera is the first enabled camera, in creation order, on an active object
// tagged "MainCamera".
#include <memory>

#include "engine/media/render_texture.h"
#include "engine/runtime/component.h"
#include "engine/runtime/field_codec.h"
#include "engine/runtime/math.h"

namespace engine {

// Normalised rectangle of the target the camera draws into.
struct ViewRect {
  float x = 0, y = 0, width = 1, height = 1;
  bool operator==(const ViewRect&) const = default;
};

// Scene JSON: [x, y, width, height], fractions of the target.
template <>
struct FieldCodec<ViewRect> {
  static const char* Name() { return "view rectangle"; }
  static bool Decode(const nlohmann::json& j, ViewRect& out, LoadContext&, std::string& err) {
    float f[4];
    if (!detail::DecodeFloats(j, f, 4, err)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
  }
};

class Camera : public Component {
 public:
  // ---- settings
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view height in world units
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  LayerMask cullingMask = LayerMask::All();
  float depth = 0;  // draw order among cameras
  ViewRect rect;
  std::shared_ptr<RenderTexture> targetTexture;

  static Camera* main();
  static std::vector<Camera*> allCameras();

  // Size of what it draws into, in pixels.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 ScreenToViewportPoint(Vec3 screen) const;
  Vec3 ViewportToScreenPoint(Vec3 viewport) const;
  // The ray through a screen point: from the eye (perspective) or from the point on the
  // camera plane (orthographic), with a unit direction.
  void ScreenPointToRay(Vec2 screen, Vec3& origin, Vec3& direction) const;

  // Renders once now (into targetTexture when set). Headless: counts the request.
  void Render();
  long renderCount() const { return renderCount_; }

  // Copies every camera setting of `other`, and its world pose and layer.
  void CopyFrom(const Camera& other);

 private:
  void HalfExtents(float depth, float& halfW, float& halfH) const;
  long renderCount_ = 0;
};

}  // namespace engine
