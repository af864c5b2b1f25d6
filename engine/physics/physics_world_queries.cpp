// Queries of PhysicsWorld. The fast ray cast walks the world's own box tree (RayTree) and
// tests each candidate collider with the exact shape tests of ShapeTests; Bullet's general
// world ray test (RaycastGeneral) gives the same answers through its convex casts, slower.
// Ties at equal distance go to the elder collider, so results never depend on tree order.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/shape_tests.h"

namespace engine {

namespace {

// Bullet's rays need an end point; "no limit" is this far.
constexpr float kFarAway = 1e6f;

struct Ray {
  Vec3 origin, dir;
  float inv[3];  // 1 / dir per axis, ±1e30 where dir is 0
  float length = 0;
};

inline float Inverse(float d) { return d != 0 ? 1.f / d : (std::signbit(d) ? -1e30f : 1e30f); }

inline bool MakeRay(Vec3 origin, Vec3 direction, float maxDistance, Ray& r) {
  float l2 = direction.SqrLength();
  // The same cut-off as Vec3::Normalized: shorter directions cast nothing.
  if (!(l2 > 1e-10f) || !(maxDistance > 0)) return false;
  r.dir = direction * (1.f / std::sqrt(l2));
  r.inv[0] = Inverse(r.dir.x), r.inv[1] = Inverse(r.dir.y), r.inv[2] = Inverse(r.dir.z);
  r.origin = origin;
  r.length = std::min(maxDistance, kFarAway);
  return true;
}

inline uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

inline float FromBits(uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}

// MakeRay for the next ray of a path, `r` and `l2`, `scale` holding the ray before. A bounce
// off a face square to the axes only flips a sign of the direction: its squared length is
// then the same, so is the scale that normalises it, and the inverse of each component that
// kept its size is the one before with the sign of the new one (division is exact to the
// rounding, which is the same for either sign). So the bits are MakeRay's, and the square
// root and divisions leave the chain from one ray to the next.
inline bool NextRay(Vec3 origin, Vec3 direction, float maxDistance, bool first, float& l2, float& scale, Ray& r) {
  const float now = direction.SqrLength();
  if (!(now > 1e-10f) || !(maxDistance > 0)) return false;
  if (first || Bits(now) != Bits(l2)) l2 = now, scale = 1.f / std::sqrt(now);
  const Vec3 dir = direction * scale;
  auto inverse = [first](float is, float was, float before) __attribute__((always_inline)) {
    const uint32_t flip = Bits(is) ^ Bits(was);
    return !first && !(flip & 0x7fffffffu) ? FromBits(Bits(before) ^ flip) : Inverse(is);
  };
  r.inv[0] = inverse(dir.x, r.dir.x, r.inv[0]);
  r.inv[1] = inverse(dir.y, r.dir.y, r.inv[1]);
  r.inv[2] = inverse(dir.z, r.dir.z, r.inv[2]);
  r.dir = dir;
  r.origin = origin;
  r.length = std::min(maxDistance, kFarAway);
  return true;
}

RaycastHit MakeHit(const Ray& r, const ColliderProxy& p, const ShapeRayHit& h) {
  RaycastHit hit;
  hit.distance = h.distance;
  hit.point = r.origin + r.dir * h.distance;
  hit.normal = h.normal;
  hit.collider = p.collider;
  return hit;
}

bool Better(float d, long order, float bestD, long bestOrder) {
  return d < bestD || (d == bestD && order < bestOrder);
}

// One candidate's exact test, its distance and normal in `d` and `n` when it is struck
// within maxT.
__attribute__((always_inline)) inline bool Strikes(const ColliderProxy& p, const Ray& r, const PreparedRay& ready,
                                                   float maxT, float& d, Vec3& n) {
  ShapeRayHit h;  // stays in registers: the inline test never lets it out
  if (p.shape.kind == ShapeKind::Box && p.shape.aligned) {
    if (!ShapeTests::RayAlignedBox(p.shape, ready, maxT, h)) return false;
  } else if (!ShapeTests::Ray(p.shape, r.origin, r.dir, r.inv, maxT, h)) {
    return false;
  }
  d = h.distance, n = h.normal;
  return true;
}

// The closest accepted collider along the ray within its length (ties to the elder), with
// its distance and normal; nullptr when none. `likely`, when set, is tested before the walk:
// a hit there gives the walk a short reach from the start, so it opens fewer boxes. The
// winner never depends on the order candidates are tested in.
// The best hit so far is kept as plain values: copying hit records through memory field by
// field and reading them back whole stalls on every ray.
__attribute__((always_inline)) inline const ColliderProxy* Closest(const PhysicsWorld::Impl& m, const Ray& r,
                                                                   LayerMask mask, bool hitTriggers,
                                                                   const ColliderProxy* likely, float& distance,
                                                                   Vec3& normal) {
  const ColliderProxy* best = nullptr;
  float bestDistance = r.length;
  Vec3 bestNormal;
  const PreparedRay ready(r.origin, r.dir, r.inv);
  if (likely && m.Accepts(*likely, mask, hitTriggers) &&
      Strikes(*likely, r, ready, bestDistance, bestDistance, bestNormal))
    best = likely;
  auto visit = [&](const ColliderProxy& p, float& maxT) __attribute__((always_inline)) {
    if (&p == likely || !m.Accepts(p, mask, hitTriggers)) return;
    float d;
    Vec3 n;
    if (!Strikes(p, r, ready, maxT, d, n)) return;
    if (best && !Better(d, p.order, bestDistance, best->order)) return;
    best = &p;
    bestDistance = d;
    bestNormal = n;
    maxT = d;
  };
  m.tree.Cast(ready, bestDistance, mask.value, visit);
  distance = bestDistance;
  normal = bestNormal;
  return best;
}

}  // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) {
  Ray r;
  if (!MakeRay(origin, direction, maxDistance, r)) return false;
  SyncIfStale();
  Impl& m = *impl_;
  bool hitTriggers = HitsTriggers(triggers);
  if (!m.treeValid || !m.treeMoved.empty()) m.EnsureTree();
  float d;
  Vec3 n;
  const ColliderProxy* best = Closest(m, r, mask, hitTriggers, nullptr, d, n);
  if (!best) return false;
  hit.distance = d;
  hit.point = r.origin + r.dir * d;
  hit.normal = n;
  hit.collider = best->collider;
  return true;
}

// Ray after ray as Raycast casts each, with the world brought up to date once. Along a bounce
// path the collider struck two rays before is the likely hit (a ray leaves the surface it
// bounced off, often back toward the previous one), so it is tested first.
void PhysicsWorld::RaycastPath(Vec3 origin, Vec3 direction, const RaycastPathSettings& s, engine::RaycastPath& out) {
  out.hits.clear();
  out.bounces = 0;
  out.stuck = false;
  SyncIfStale();
  Impl& m = *impl_;
  const bool hitTriggers = HitsTriggers(s.triggers);
  if (!m.treeValid || !m.treeMoved.empty()) m.EnsureTree();
  const ColliderProxy* struck[2] = {nullptr, nullptr};  // by the previous ray, and the one before
  Vec3 from = origin, dir = s.inPlaneZ ? Vec3{direction.x, direction.y, 0} : direction;
  int bounces = 0;
  Ray r{};
  float l2 = 0, scale = 0;
  for (;;) {
    if (!NextRay(from, dir, s.maxDistance, bounces == 0, l2, scale, r)) break;
    float d;
    Vec3 n;
    const ColliderProxy* p = Closest(m, r, s.mask, hitTriggers, struck[1], d, n);
    if (!p) break;
    RaycastHit& hit = out.hits.emplace_back();
    hit.distance = d;
    hit.point = r.origin + r.dir * d;
    hit.normal = n;
    hit.collider = p->collider;
    if (bounces >= s.maxBounces || !s.bounceLayers.Contains(p->layer)) {
      out.stuck = true;
      break;
    }
    ++bounces;
    from = s.inPlaneZ ? Vec3{hit.point.x, hit.point.y, s.planeZ} : hit.point;
    dir = Reflect(dir, n);
    if (s.inPlaneZ) dir.z = 0;
    struck[1] = struck[0];
    struck[0] = p;
  }
  out.bounces = bounces;
  out.lastOrigin = from;
  out.lastDirection = dir;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                                 QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  Ray r;
  if (!MakeRay(origin, direction, maxDistance, r)) return out;
  SyncIfStale();
  Impl& m = *impl_;
  bool hitTriggers = HitsTriggers(triggers);
  std::vector<std::pair<RaycastHit, long>> found;
  if (!m.treeValid || !m.treeMoved.empty()) m.EnsureTree();
  const PreparedRay ready(r.origin, r.dir, r.inv);
  m.tree.Cast(ready, r.length, mask.value, [&](const ColliderProxy& p, float&) {
    ShapeRayHit h;
    if (m.Accepts(p, mask, hitTriggers) && ShapeTests::Ray(p.shape, r.origin, r.dir, r.inv, r.length, h))
      found.emplace_back(MakeHit(r, p, h), p.order);
  });
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return Better(a.first.distance, a.second, b.first.distance, b.second);
  });
  for (auto& f : found) out.push_back(f.first);
  return out;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 centre, float radius, LayerMask mask, QueryTriggers triggers) {
  std::vector<Collider*> out;
  if (!(radius >= 0)) return out;
  SyncIfStale();
  Impl& m = *impl_;
  bool hitTriggers = HitsTriggers(triggers);
  Bounds box{centre, {radius, radius, radius}};
  for (auto& p : m.colliders)  // creation order
    if (m.Accepts(*p, mask, hitTriggers) && p->aabb.Intersects(box) && ShapeTests::OverlapsSphere(p->shape, centre, radius))
      out.push_back(p->collider);
  return out;
}

namespace {

// Bullet's closest-hit ray callback, filtered per collider (a body's compound holds
// colliders of several layers and trigger settings).
struct GeneralRay : btCollisionWorld::RayResultCallback {
  const PhysicsWorld::Impl& m;
  LayerMask mask;
  bool hitTriggers;
  const ColliderProxy* best = nullptr;
  btVector3 normal;
  GeneralRay(const PhysicsWorld::Impl& impl, LayerMask k, bool t) : m(impl), mask(k), hitTriggers(t) {}
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderProxy* p = m.ProxyOf(r.m_collisionObject, child);
    if (!p || !m.Accepts(*p, mask, hitTriggers)) return m_closestHitFraction;
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    if (best && r.m_hitFraction == m_closestHitFraction && p->order > best->order) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    best = p;
    return r.m_hitFraction;
  }
};

}  // namespace

bool PhysicsWorld::RaycastGeneral(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                                  QueryTriggers triggers) {
  Ray r;
  if (!MakeRay(origin, direction, maxDistance, r)) return false;
  SyncIfStale();
  bool hitTriggers = HitsTriggers(triggers);
  impl_->UpdateBulletBoxes();
  GeneralRay cb(*impl_, mask, hitTriggers);
  btVector3 from = ToBt(r.origin), to = ToBt(r.origin + r.dir * r.length);
  impl_->world.rayTest(from, to, cb);
  if (!cb.best) return false;
  hit.distance = cb.m_closestHitFraction * r.length;
  hit.point = r.origin + r.dir * hit.distance;
  hit.normal = FromBt(cb.normal).Normalized();
  hit.collider = cb.best->collider;
  return true;
}

namespace {

struct CapsuleSweepCallback : btCollisionWorld::ConvexResultCallback {
  const PhysicsWorld& w;
  const PhysicsWorld::Impl& m;
  int layer;
  const Collider* self;
  const ColliderProxy* best = nullptr;
  btVector3 normal;
  CapsuleSweepCallback(const PhysicsWorld& world, const PhysicsWorld::Impl& impl, int l, const Collider* s)
      : w(world), m(impl), layer(l), self(s) {}
  bool needsCollision(btBroadphaseProxy*) const override { return true; }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderProxy* p = m.ProxyOf(r.m_hitCollisionObject, child);
    if (!p || p->trigger || p->collider == self || !w.LayersCollide(layer, p->layer)) return m_closestHitFraction;
    if (r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    normal = normalInWorldSpace ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    best = p;
    return r.m_hitFraction;
  }
};

}  // namespace

bool PhysicsWorld::CapsuleSweep(Vec3 from, float radius, float height, Vec3 motion, int layer, const Collider* self,
                                RaycastHit& hit) {
  float len = motion.Length();
  if (len < 1e-7f) return false;
  SyncIfStale();
  float r = std::max(radius, 1e-4f);
  btCapsuleShape shape(r, std::max(0.f, height - 2.f * r));
  btTransform a(btQuaternion::getIdentity(), ToBt(from));
  btTransform b(btQuaternion::getIdentity(), ToBt(from + motion));
  CapsuleSweepCallback cb(*this, *impl_, layer, self);
  impl_->world.convexSweepTest(&shape, a, b, cb);
  if (!cb.best) return false;
  hit.distance = cb.m_closestHitFraction * len;
  hit.point = from + motion * cb.m_closestHitFraction;
  hit.normal = FromBt(cb.normal).Normalized();
  hit.collider = cb.best->collider;
  return true;
}

}  // namespace engine
