/*
 * Turns live engine components into the draw records of a SceneView. Collect empties the view,
 * copies the camera, then goes through the components type by type, letting Visible filter them
 * before a helper appends the result. A particle system is offered to both AddBurst and AddRipple,
 * and its distortion flag decides which of them may take it.
 */
#include "app/desktop/scene_collector.h"

#include "app/desktop/collider_solids.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/media/animator.h"
#include "engine/media/camera.h"
#include "engine/media/shader.h"
#include "engine/media/line_renderer.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"
#include "engine/ui/text3d.h"

namespace desktop {
namespace {

using engine::Vec3;

// Without a camera there is no culling mask to test, so being enabled and active is enough.
bool Visible(const engine::Component& c, const engine::Camera* cam) {
  return c.enabledAndActive() && (!cam || cam->cullingMask.Contains(c.gameObject().layer()));
}

void AddCamera(const engine::Camera& c, SceneView& out) {
  out.hasCamera = true;
  // The renderer repeats its last picture while this is false, so a new scene's camera does not
  // show its default colours for a frame.
  out.cameraStarted = c.started();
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

// No material gives the default look. Amounts are held at 0 or above because the renderer picks a
// shader variant by testing them against 0.
SurfaceLook LookOf(const engine::Material* m) {
  SurfaceLook l;
  if (!m) return l;
  // Static, so the names are looked up on the first call only and not for each solid.
  static const int checker = engine::Shader::PropertyId("_Checker"), second = engine::Shader::PropertyId("_Color2"),
                   top = engine::Shader::PropertyId("_TopTint"), gloss = engine::Shader::PropertyId("_Gloss"),
                   stripe = engine::Shader::PropertyId("_Stripe"), cutoff = engine::Shader::PropertyId("_cutoff");
  l.checker = std::max(m->GetFloat(checker), 0.f);
  if (m->HasProperty(second)) l.checkerColor = m->GetColor(second);
  l.topTint = engine::Clamp01(m->GetFloat(top));
  l.gloss = std::max(m->GetFloat(gloss), 0.f);
  l.stripe = std::max(m->GetFloat(stripe), 0.f);
  // At 1 the shader's threshold is 1.02, above the noise's highest value of 1, so the surface is
  // gone completely; at 0 the dissolve variant is not used.
  l.cutoff = engine::Clamp01(m->GetFloat(cutoff));
  return l;
}

void AddSolid(const engine::MeshRenderer& r, SceneView& out) {
  const engine::Material* m = r.drawnMaterial();
  SolidDraw base;
  base.color = m ? m->color() : engine::Color{};
  base.look = LookOf(m);
  base.castShadows = r.castShadows;
  base.actor = ColliderSolids::IsActor(r.gameObject());
  const engine::Transform& t = r.transform();
  // The shapes physics uses are the figure a player sees: each solid collider is drawn in
  // the renderer's material (limbs of a rig, a wall), else the renderer's own shape.
  if (ColliderSolids::Add(r.gameObject(), base, out.solids)) return;
  // Reached only when no collider was drawn. A renderer whose shape is None can therefore still
  // show up through its colliders, since they are tried first.
  SolidDraw d = base;
  switch (r.shape) {
    case engine::MeshShape::None: return;
    case engine::MeshShape::Box: d.shape = SolidShape::Box; break;
    case engine::MeshShape::Sphere: d.shape = SolidShape::Sphere; break;
    case engine::MeshShape::Capsule: d.shape = SolidShape::Capsule; break;
    case engine::MeshShape::Quad: d.shape = SolidShape::Quad; break;
  }
  d.position = t.position();
  d.rotation = t.rotation();
  Vec3 size = r.size;
  // The capsule mesh is 2 high: `size` is the shape's extent, like the others.
  if (d.shape == SolidShape::Capsule) size.y *= 0.5f;
  // For example, a capsule with size.y 2 under a world scale of 3 gets a y scale of 3, and the
  // 2-high mesh then stands 6 high.
  d.scale = engine::Scale(t.worldScale(), size);
  out.solids.push_back(d);
}

void AddLine(const engine::LineRenderer& l, SceneView& out) {
  if (l.positionCount() < 2) return;
  RibbonDraw d;
  d.points = l.WorldPositions();
  // Repeating the first point closes the line: three points become four, which gives three
  // segments.
  if (l.loop) d.points.push_back(d.points.front());
  d.startWidth = l.startWidth * l.widthMultiplier;
  d.endWidth = l.endWidth * l.widthMultiplier;
  d.startColor = l.startColor;
  d.endColor = l.endColor;
  d.dotted = l.dotted;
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

// A repeatable fraction from 0 to 1, both ends included. It keeps 24 bits of the hash because a
// float holds that many exactly.
float Unit(uint32_t seed) { return static_cast<float>(Hash(seed) & 0xffffff) / static_cast<float>(0xffffff); }

}  // namespace

// Six bright colours: a white burst reads as confetti.
constexpr engine::Color kConfetti[6] = {{1.f, 0.30f, 0.42f, 1}, {1.f, 0.80f, 0.15f, 1}, {0.25f, 0.85f, 0.45f, 1},
                                        {0.20f, 0.60f, 1.f, 1},  {0.70f, 0.35f, 1.f, 1}, {1.f, 0.55f, 0.15f, 1}};

// Works out every piece from the seed and the current time alone, with no particle state to
// update. Distortion effects are left to AddRipple.
void SceneCollector::AddBurst(const engine::ParticleSystem& p, std::vector<ParticleDraw>& out) {
  if (!p.isPlaying() || p.distortion) return;
  // The floor keeps the division by `life` below away from zero. An effect longer than 1.5 seconds
  // repeats its burst: at time 4 with a life of 1.5, fmod leaves 1.0 and t is about 0.67.
  const float duration = p.duration > 0.05f ? p.duration : 0.05f;
  const float life = std::min(duration, 1.5f);
  const float t = std::fmod(p.time(), life) / life;  // 0..1 through one burst
  // With a life of 1.5, a rate of 5 gives 7 pieces, raised to 12, and a rate of 1000 gives 1500,
  // cut to 400.
  const int count = std::clamp(static_cast<int>(p.emissionRate * life), 12, 400);
  const Vec3 centre = p.transform().position();
  const float size = std::max(p.startSize, 0.05f);
  const float reach = std::max(size, 0.2f) * 4.f;
  const engine::Color base = p.startColor;
  const bool white = base.r > 0.95f && base.g > 0.95f && base.b > 0.95f;
  uint32_t seed = 2166136261u;  // the object's name, so a burst looks alike on every run
  for (unsigned char ch : p.gameObject().name()) seed = (seed ^ ch) * 16777619u;
  for (int i = 0; i < count; ++i) {
    uint32_t s = seed + static_cast<uint32_t>(i) * 5u;
    // A direction on the unit sphere, biased upward like a thrown burst; pieces slow down
    // (the drag of paper) and fall.
    float z = Unit(s) * 2 - 1, a = Unit(s + 1) * 6.2831853f, r = std::sqrt(1 - z * z);
    // The vertical part is never negative: z = 1 gives 1.1 and z = -1 gives 0.5. Depth is squeezed
    // to 0.4, so the burst spreads mostly in x and y.
    Vec3 dir{r * std::cos(a), std::fabs(z) * 0.8f + 0.3f * z, r * std::sin(a) * 0.4f};
    float speed = 0.4f + Unit(s + 2);
    // Eases out: halfway through, a piece has covered 0.75 of its way. The fall in the next line
    // grows with t squared instead, reaching 2 world units at the end whatever the effect's size.
    float travel = 1 - (1 - t) * (1 - t);
    Vec3 pos = centre + dir * (reach * speed * travel) + Vec3{0, -2.f * t * t, 0};
    engine::Color c = white ? kConfetti[Hash(s + 5) % 6] : base;
    // Opacity holds until t = 2/3, then drops in a straight line to zero, so pieces have faded out
    // before the burst starts over.
    c.a = base.a * std::min(1.f, 3 * (1 - t));
    float spin = (Unit(s + 3) * 2 - 1) * 14.f;
    // `t * life` is the seconds since this burst began, so `spin` is in radians per second and
    // does not depend on the burst's length.
    out.push_back({pos, size * 0.18f, c, Unit(s + 4) * 6.2831853f + spin * t * life, 0.55f + 0.9f * Unit(s + 6)});
  }
}

// Unlike a burst, a ripple runs once: its progress stops at 1, where the shader's factor of one
// minus progress leaves nothing to see. The grab source is a plain pointer that does not keep the
// texture alive.
void SceneCollector::AddRipple(const engine::ParticleSystem& p, std::vector<RippleDraw>& out) {
  if (!p.isPlaying() || !p.distortion) return;
  const float duration = std::max(p.duration, 0.05f);
  out.push_back({p.transform().position(), std::max(p.startSize, 0.1f) * 1.5f, engine::Clamp01(p.time() / duration),
                 engine::Clamp01(p.startColor.a)});
  // The effect's material may sample a grab texture (the picture behind it, without it).
  if (const auto* r = p.gameObject().GetComponent<engine::Renderer>())
    if (const engine::Material* m = r->drawnMaterial())
      out.back().grabSource = m->GetTexture(engine::Shader::PropertyId("_GrabTexture")).get();
}

void SceneCollector::Collect(engine::Engine& e, SceneView& out) { Collect(e, engine::Camera::main(), out); }

void SceneCollector::Collect(engine::Engine& e, const engine::Camera* cam, SceneView& out) {
  // Starting from an empty view lets a caller reuse the same one each frame, as the helpers only
  // append.
  out = SceneView{};
  if (cam) AddCamera(*cam, out);
  for (auto* r : e.FindObjectsOfType<engine::MeshRenderer>())
    if (Visible(*r, cam)) AddSolid(*r, out);
  for (auto* l : e.FindObjectsOfType<engine::LineRenderer>())
    if (Visible(*l, cam)) AddLine(*l, out);
  // A label's height is the product of character size, font size and vertical world scale: 0.1 ×
  // 40 × 2 gives 8.
  for (auto* t : e.FindObjectsOfType<engine::Text3D>())
    if (Visible(*t, cam) && !t->text().empty())
      out.labels.push_back({t->transform().position(), t->text(), t->color,
                            t->characterSize * static_cast<float>(t->fontSize) * t->transform().worldScale().y});
  for (auto* p : e.FindObjectsOfType<engine::ParticleSystem>())
    if (Visible(*p, cam)) {
      AddBurst(*p, out.particles);
      AddRipple(*p, out.ripples);
    }
}

}  // namespace desktop
