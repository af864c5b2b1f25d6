#include "app/desktop/scene_collector.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/media/camera.h"
#include "engine/media/line_renderer.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"
#include "engine/ui/text3d.h"

namespace desktop {
namespace {

using engine::Vec3;

bool Visible(const engine::Component& c, const engine::Camera* cam) {
  return c.enabledAndActive() && (!cam || cam->cullingMask.Contains(c.gameObject().layer()));
}

void AddCamera(const engine::Camera& c, SceneView& out) {
  out.hasCamera = true;
  ViewCamera& v = out.camera;
  v.position = c.transform().position();
  v.rotation = c.transform().rotation();
  v.fieldOfView = c.fieldOfView;
  v.orthographic = c.orthographic;
  v.orthographicSize = c.orthographicSize;
  v.nearClip = c.nearClipPlane;
  v.farClip = c.farClipPlane;
  v.background = c.backgroundColor;
}

void AddSolid(const engine::MeshRenderer& r, SceneView& out) {
  SolidDraw d;
  switch (r.shape) {
    case engine::ShapeKind::None: return;
    case engine::ShapeKind::Box: d.shape = SolidShape::Box; break;
    case engine::ShapeKind::Sphere: d.shape = SolidShape::Sphere; break;
    case engine::ShapeKind::Capsule: d.shape = SolidShape::Capsule; break;
    case engine::ShapeKind::Quad: d.shape = SolidShape::Quad; break;
  }
  const engine::Transform& t = r.transform();
  d.position = t.position();
  d.rotation = t.rotation();
  Vec3 size = r.size;
  // The capsule mesh is 2 high: `size` is the shape's extent, like the others.
  if (d.shape == SolidShape::Capsule) size.y *= 0.5f;
  d.scale = engine::Scale(t.worldScale(), size);
  const engine::Material* m = r.drawnMaterial();
  d.color = m ? m->color() : engine::Color{};
  out.solids.push_back(d);
}

void AddLine(const engine::LineRenderer& l, SceneView& out) {
  if (l.positionCount() < 2) return;
  RibbonDraw d;
  d.points = l.WorldPositions();
  if (l.loop) d.points.push_back(d.points.front());
  d.startWidth = l.startWidth * l.widthMultiplier;
  d.endWidth = l.endWidth * l.widthMultiplier;
  d.startColor = l.startColor;
  d.endColor = l.endColor;
  out.ribbons.push_back(std::move(d));
}

// A well-mixed 32-bit hash (so neighbouring indices land far apart).
uint32_t Hash(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

float Unit(uint32_t seed) { return static_cast<float>(Hash(seed) & 0xffffff) / static_cast<float>(0xffffff); }

}  // namespace

void SceneCollector::AddBurst(const engine::ParticleSystem& p, std::vector<ParticleDraw>& out) {
  if (!p.isPlaying()) return;
  const float duration = p.duration > 0.05f ? p.duration : 0.05f;
  const float life = std::min(duration, 1.5f);
  const float t = std::fmod(p.time(), life) / life;  // 0..1 through one burst
  const int count = std::clamp(static_cast<int>(p.emissionRate * life), 12, 64);
  const Vec3 centre = p.transform().position();
  const float reach = std::max(p.startSize, 0.2f) * 2.5f;
  const engine::Color base = p.startColor;
  const bool white = base.r > 0.95f && base.g > 0.95f && base.b > 0.95f;
  uint32_t seed = 2166136261u;  // the object's name, so a burst looks alike on every run
  for (unsigned char ch : p.gameObject().name()) seed = (seed ^ ch) * 16777619u;
  for (int i = 0; i < count; ++i) {
    uint32_t s = seed + static_cast<uint32_t>(i) * 3u;
    // A direction on the unit sphere, biased upward like a thrown burst.
    float z = Unit(s) * 2 - 1, a = Unit(s + 1) * 6.2831853f, r = std::sqrt(1 - z * z);
    Vec3 dir{r * std::cos(a), std::fabs(z) * 0.6f + 0.4f * z, r * std::sin(a)};
    float speed = 0.5f + Unit(s + 2);
    Vec3 pos = centre + dir * (reach * speed * t) + Vec3{0, -1.5f * t * t, 0};
    engine::Color c = base;
    // A plain white effect reads as confetti: give each piece its own bright colour.
    if (white) c = engine::Color{0.4f + 0.6f * Unit(s + 5), 0.4f + 0.6f * Unit(s + 6), 0.4f + 0.6f * Unit(s + 7), 1};
    c.a = base.a * (1 - t);
    out.push_back({pos, std::max(p.startSize, 0.05f) * 0.25f * (1 - 0.5f * t), c});
  }
}

void SceneCollector::Collect(engine::Engine& e, SceneView& out) {
  out = SceneView{};
  const engine::Camera* cam = engine::Camera::main();
  if (cam) AddCamera(*cam, out);
  for (auto* r : e.FindObjectsOfType<engine::MeshRenderer>())
    if (Visible(*r, cam)) AddSolid(*r, out);
  for (auto* l : e.FindObjectsOfType<engine::LineRenderer>())
    if (Visible(*l, cam)) AddLine(*l, out);
  for (auto* t : e.FindObjectsOfType<engine::Text3D>())
    if (Visible(*t, cam) && !t->text().empty())
      out.labels.push_back({t->transform().position(), t->text(), t->color,
                            t->characterSize * static_cast<float>(t->fontSize) * t->transform().worldScale().y});
  for (auto* p : e.FindObjectsOfType<engine::ParticleSystem>())
    if (Visible(*p, cam)) AddBurst(*p, out.particles);
}

}  // namespace desktop
