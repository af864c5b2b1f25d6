/*
 * Converts points between screen pixels, viewport fractions and world space, and finds the cameras
 * of the running engine. Screen and world conversions both pass through viewport space, and
 * HalfExtents supplies the view's half size at a given depth for either direction. Results are
 * computed from the current pose, rect and target size on each call, so a change to any of them
 * takes effect at once.
 */
#include "engine/media/camera.h"

#include <cmath>

#include "engine/runtime/application.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/type_registry.h"

namespace engine {

ENGINE_COMPONENT(Camera) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("cullingMask", &Camera::cullingMask)
      .Field("depth", &Camera::depth)
      .Field("rect", &Camera::rect)
      .Op("Render", &Camera::Render);
}

namespace {
constexpr float kMinDepth = 1e-6f;  // keeps points at the eye from dividing by zero
}

Camera* Camera::main() {
  Engine* e = Engine::CurrentOrNull();
  if (!e) return nullptr;
  for (GameObject* o : e->FindAllWithTag("MainCamera"))
    if (o->activeInHierarchy())
      for (Camera* c : o->GetComponents<Camera>())
        if (c->enabled()) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  if (Engine* e = Engine::CurrentOrNull())
    for (Camera* c : e->FindObjectsOfType<Camera>())
      if (c->enabled()) out.push_back(c);
  return out;
}

int Camera::pixelWidth() const {
  int w = targetTexture ? targetTexture->width : Application::screenWidth();
  // Rounds to the nearest pixel: half of a 1001 pixel target is 501.
  return static_cast<int>(std::lround(w * rect.width));
}

int Camera::pixelHeight() const {
  int h = targetTexture ? targetTexture->height : Application::screenHeight();
  return static_cast<int>(std::lround(h * rect.height));
}

float Camera::aspect() const {
  int h = pixelHeight();
  // A view without height answers 1, which avoids a division by zero.
  return h > 0 ? static_cast<float>(pixelWidth()) / h : 1.f;
}

// In perspective the half height grows with depth: 60 degrees at depth 10 gives tan(30°) * 10,
// about 5.77. An orthographic view ignores d.
void Camera::HalfExtents(float d, float& halfW, float& halfH) const {
  halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * 3.14159265358979f / 180.f) * d;
  halfW = halfH * aspect();
}

Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
  float tw = static_cast<float>(targetTexture ? targetTexture->width : Application::screenWidth());
  float th = static_cast<float>(targetTexture ? targetTexture->height : Application::screenHeight());
  float pw = static_cast<float>(pixelWidth()), ph = static_cast<float>(pixelHeight());
  if (pw <= 0 || ph <= 0) return {0, 0, s.z};
  // Removes the rect's offset before scaling: on a 1000 pixel wide target with rect x and width of
  // 0.5, screen x 750 becomes (750 - 500) / 500 = 0.5.
  return {(s.x - rect.x * tw) / pw, (s.y - rect.y * th) / ph, s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
  float tw = static_cast<float>(targetTexture ? targetTexture->width : Application::screenWidth());
  float th = static_cast<float>(targetTexture ? targetTexture->height : Application::screenHeight());
  return {rect.x * tw + v.x * pixelWidth(), rect.y * th + v.y * pixelHeight(), v.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
  float halfW, halfH;
  HalfExtents(v.z, halfW, halfH);
  // Maps 0..1 to -1..1 around the view axis, so x 0.75 lies half of halfW to the right.
  Vec3 local{(v.x * 2 - 1) * halfW, (v.y * 2 - 1) * halfH, v.z};
  return transform().position() + transform().rotation() * local;
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
  // Undoes ViewportToWorldPoint's steps in reverse order: first the position, then the rotation.
  Vec3 local = transform().rotation().Inverse() * (w - transform().position());
  float d = local.z;
  // Keeps the sign, so a point just behind the eye still counts as behind. Only the divisor is
  // adjusted; the returned z is the real depth.
  if (!orthographic && std::fabs(d) < kMinDepth) d = d < 0 ? -kMinDepth : kMinDepth;
  float halfW, halfH;
  HalfExtents(d, halfW, halfH);
  // Extents can still be zero, with an orthographicSize of 0 or a rect without width, for example;
  // the centre is answered then.
  if (halfW == 0 || halfH == 0) return {0.5f, 0.5f, local.z};
  return {local.x / halfW * 0.5f + 0.5f, local.y / halfH * 0.5f + 0.5f, local.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }
Vec3 Camera::WorldToScreenPoint(Vec3 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }

void Camera::ScreenPointToRay(Vec2 s, Vec3& origin, Vec3& direction) const {
  if (orthographic) {
    // Depth 0 puts the origin on the camera plane; parallel rays all share the forward direction.
    origin = ScreenToWorldPoint({s.x, s.y, 0});
    direction = transform().forward();
    return;
  }
  origin = transform().position();
  // Depth 1 is enough to fix the direction. Depth 0 would give the eye itself and leave nothing to
  // normalise.
  direction = (ScreenToWorldPoint({s.x, s.y, 1}) - origin).Normalized();
}

void Camera::Render() {
  ++renderCount_;
  if (targetTexture) {
    ++targetTexture->renderCount;
    if (Engine* e = Engine::CurrentOrNull()) targetTexture->lastRenderFrame = e->time().frameCount;
  }
}

// The target texture is shared with the other camera, not duplicated, and this camera's render
// count is left alone.
void Camera::CopyFrom(const Camera& o) {
  fieldOfView = o.fieldOfView;
  nearClipPlane = o.nearClipPlane;
  farClipPlane = o.farClipPlane;
  orthographic = o.orthographic;
  orthographicSize = o.orthographicSize;
  backgroundColor = o.backgroundColor;
  cullingMask = o.cullingMask;
  depth = o.depth;
  rect = o.rect;
  targetTexture = o.targetTexture;
  transform().SetPositionAndRotation(o.transform().position(), o.transform().rotation());
  gameObject().SetLayer(o.gameObject().layer());
}

}  // namespace engine
