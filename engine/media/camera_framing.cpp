/*
 * Moves a perspective camera so that the tagged objects fit its picture. Frame refreshes the
 * object list if needed, boxes the objects' positions, turns the box into a visible height, and
 * derives from that the distance to step back along the pitched view axis. Only positions are
 * measured, so the margin has to cover the objects' own size.
 */
#include "engine/media/camera_framing.h"

#include <algorithm>
#include <cmath>

#include "engine/media/camera.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/type_registry.h"

namespace engine {

ENGINE_COMPONENT(CameraFraming) {
  t.Field("tags", &CameraFraming::tags)
      .Field("margin", &CameraFraming::margin)
      .Field("minHeight", &CameraFraming::minHeight)
      .Field("maxHeight", &CameraFraming::maxHeight)
      .Field("pitch", &CameraFraming::pitch)
      .Field("planeZ", &CameraFraming::planeZ)
      .Field("floorBias", &CameraFraming::floorBias);
}

namespace {
// Starts inside out, so the first point added sets all four edges, and x0 > x1 means nothing was
// added.
struct Box {
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  bool empty() const { return x0 > x1; }
  void Add(Vec3 p) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
};
}  // namespace

void CameraFraming::Frame() {
  Camera* cam = gameObject().GetComponent<Camera>();
  if (!cam || cam->orthographic) return;
  // The list holds raw pointers, reused only while the change count stands still. Tags are
  // compared as well, since editing them must also trigger a search.
  if (framedAt_ != GameObject::findChangeCount() || framedTags_ != tags) {
    framed_ = Engine::Current().FindAllWithTags(tags);
    framedTags_ = tags;
    framedAt_ = GameObject::findChangeCount();
  }
  Box all, first;
  for (auto [o, i] : framed_) {
    Vec3 p = o->transform().position();
    // A single NaN or infinite position would otherwise spoil the box and with it the camera's
    // pose.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    all.Add(p);
    if (i == 0) first.Add(p);
  }
  if (all.empty()) return;
  const float aspect = std::max(cam->aspect(), 0.05f);
  const float lo = std::max(minHeight, 0.5f), hi = std::max(maxHeight, lo);
  // The width is turned into the height that shows it: a box 20 wide and 4 high with margins 2 and
  // 3 at aspect 0.5 needs max(10, 24 / 0.5) = 48.
  auto heightFor = [&](const Box& b) {
    return std::max((b.y1 - b.y0) + 2 * margin.y, ((b.x1 - b.x0) + 2 * margin.x) / aspect);
  };
  float height = heightFor(all);
  float cx = (all.x0 + all.x1) * 0.5f, low = all.y0, high = all.y1;
  // Too far apart: lean toward the rest as far as the first tag's objects (the player) allow.
  if (height > hi && !first.empty()) {
    const float halfW = hi * aspect * 0.5f;
    const float from = first.x1 + margin.x - halfW, to = first.x0 - margin.x + halfW;
    // from..to are the centres that keep the first tag's objects and their margin in view. With
    // halfW 6.5, margin 2 and a player at 0 that is -4.5..4.5, so a centre of 10 becomes 4.5. If
    // from exceeds to they do not fit, and the view centres on them.
    cx = from <= to ? std::clamp(cx, from, to) : (first.x0 + first.x1) * 0.5f;
    low = first.y0;
    high = first.y1;
  }
  height = std::clamp(height, lo, hi);
  const float fov = std::clamp(cam->fieldOfView, 1.f, 179.f) * 3.14159265f / 180.f;
  // Half the height over the tangent of half the angle: height 20 at 60 degrees gives about 17.3.
  const float distance = height * 0.5f / std::tan(fov * 0.5f);
  const float p = std::clamp(pitch, -80.f, 80.f);
  const Quat rot = Quat::Euler({p, 0, 0});
  const Vec3 forward = rot * Vec3::Forward();
  // The ground near the bottom (the sky is where the aim goes), the highest point still inside.
  const float cy = std::max(low + height * floorBias, high + margin.y - height * 0.5f);
  const Vec3 focus{cx, cy, planeZ};
  transform().SetPosition(focus - forward * distance);
  transform().SetRotation(rot);
}

}  // namespace engine
