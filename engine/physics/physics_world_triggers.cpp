// Trigger contacts of PhysicsWorld. Each step, after the simulation: every trigger is tested
// against every other collider whose box meets its own (a scan of all the colliders' boxes,
// four at a time; pairs are reported in the order of their colliders' creation), then exactly
// (closed forms; Bullet's GJK for box against capsule). New pairs are reported after the whole
// pass, so callbacks that add, remove or switch colliders cannot disturb the pass itself.
#include <algorithm>
#include <bit>
#include <limits>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/vector_rays.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/shape_tests.h"
#include "engine/runtime/game_object.h"

namespace engine {

bool PhysicsWorld::Impl::Overlap(const ColliderProxy& a, const ColliderProxy& b) const {
  bool known = false;
  bool hit = ShapeTests::Overlap(a.shape, b.shape, known);
  if (known) return hit;
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver depth;
  btGjkPairDetector gjk(static_cast<const btConvexShape*>(a.btShape.get()),
                        static_cast<const btConvexShape*>(b.btShape.get()), &simplex, &depth);
  btGjkPairDetector::ClosestPointInput in;
  in.m_transformA = PoseOf(a.shape);
  in.m_transformB = PoseOf(b.shape);
  btPointCollector out;
  gjk.getClosestPoints(in, out, nullptr);
  return out.m_hasResult && out.m_distance <= 0;
}

void PhysicsWorld::Impl::BuildRows() {
  rowsStale = false;
  const size_t n = colliders.size(), padded = (n + 3) / 4 * 4;
  const float inf = std::numeric_limits<float>::infinity();
  for (int a = 0; a < 6; ++a) rows.bound[a].assign(padded, a < 3 ? inf : -inf);
  rows.layerBit.assign(padded, 0u);
  for (size_t i = 0; i < n; ++i) {
    colliders[i]->row = static_cast<int>(i);
    WriteRow(*colliders[i]);
  }
}

// The same comparisons as Bounds::Intersects, so exactly the boxes it accepts.
template <class F>
void PhysicsWorld::Impl::ForEachBoxMeeting(Vec3 lo, Vec3 hi, uint32_t layers, F&& visit) {
  if (rowsStale) BuildRows();
  const size_t padded = rows.layerBit.size();
  const float* b[6];
  for (int a = 0; a < 6; ++a) b[a] = rows.bound[a].data();
  const uint32_t* bits = rows.layerBit.data();
#ifdef GP_VECTOR_RAYS
  const __m128 lo4[3] = {_mm_set1_ps(lo.x), _mm_set1_ps(lo.y), _mm_set1_ps(lo.z)};
  const __m128 hi4[3] = {_mm_set1_ps(hi.x), _mm_set1_ps(hi.y), _mm_set1_ps(hi.z)};
  const __m128i layers4 = _mm_set1_epi32(static_cast<int>(layers));
#endif
  for (size_t i = 0; i < padded; i += 4) {
#ifdef GP_VECTOR_RAYS
    // Most boxes lie apart on x or y: z and the layers are looked at only for the rest.
    __m128 in = _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(b[0] + i), hi4[0]), _mm_cmpge_ps(_mm_loadu_ps(b[3] + i), lo4[0]));
    in = _mm_and_ps(in, _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(b[1] + i), hi4[1]), _mm_cmpge_ps(_mm_loadu_ps(b[4] + i), lo4[1])));
    if (!_mm_movemask_ps(in)) continue;
    in = _mm_and_ps(in, _mm_and_ps(_mm_cmple_ps(_mm_loadu_ps(b[2] + i), hi4[2]), _mm_cmpge_ps(_mm_loadu_ps(b[5] + i), lo4[2])));
    const __m128i none = _mm_cmpeq_epi32(
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bits + i)), layers4), _mm_setzero_si128());
    unsigned hits = static_cast<unsigned>(_mm_movemask_ps(_mm_andnot_ps(_mm_castsi128_ps(none), in)));
#else
    unsigned hits = 0;
    for (int k = 0; k < 4; ++k) {
      size_t j = i + k;
      bool in = b[0][j] <= hi.x && b[3][j] >= lo.x && b[1][j] <= hi.y && b[4][j] >= lo.y && b[2][j] <= hi.z &&
                b[5][j] >= lo.z && (bits[j] & layers);
      hits |= static_cast<unsigned>(in) << k;
    }
#endif
    for (; hits; hits &= hits - 1) visit(*colliders[i + std::countr_zero(hits)]);
  }
}

namespace {

// The collider's own object hears first, then its rigid body's object above it.
void Tell(Collider& listenerSide, Collider& other) {
  std::vector<Ref<Component>> listeners;
  for (auto& c : listenerSide.gameObject().components()) listeners.emplace_back(c.get());
  if (GameObject& body = listenerSide.bodyObject(); &body != &listenerSide.gameObject())
    for (auto& c : body.components()) listeners.emplace_back(c.get());
  for (auto& ref : listeners) {
    Component* c = ref.get();
    if (!c || !c->enabledAndActive()) continue;
    Engine::Guard("trigger contact", c, [c, &other] { c->OnTriggerContact(other); });
  }
}

}  // namespace

void PhysicsWorld::DetectTriggers() {
  Impl& m = *impl_;
  std::vector<Impl::Found>& found = m.found;
  found.clear();
  for (const ColliderProxy* tp : m.Triggers()) {
    const ColliderProxy& t = *tp;
    // A layer outside 0..31 touches nothing.
    if (t.layer < 0 || t.layer > 31) continue;
    const GameObject& tObj = t.collider->gameObject();
    m.ForEachBoxMeeting(t.aabb.min(), t.aabb.max(), collides_[t.layer], [&](const ColliderProxy& o) {
      if (&o == &t) return;
      if (o.trigger && o.order < t.order) return;  // found from the other side
      if (&o.collider->gameObject() == &tObj) return;
      if (t.attached && o.attached == t.attached) return;
      if (!m.Overlap(t, o)) return;
      found.push_back({TriggerTracker::MakeKey(t.order, o.order), t.collider, o.collider});
    });
  }
  std::sort(found.begin(), found.end(), [](const Impl::Found& a, const Impl::Found& b) { return a.key < b.key; });
  m.foundKeys.clear();
  for (const Impl::Found& f : found) m.foundKeys.push_back(f.key);
  m.triggers.Advance(m.foundKeys, m.fresh);
  if (m.fresh.empty()) return;
  // Held by reference from here: a callback may destroy a collider of a later pair.
  std::vector<std::pair<Ref<Collider>, Ref<Collider>>> contacts;
  contacts.reserve(m.fresh.size());
  for (size_t i : m.fresh) contacts.emplace_back(found[i].first, found[i].second);
  for (auto& [first, second] : contacts) {
    if (Collider* a = first.get(); a && second.get()) Tell(*a, *second.get());
    if (Collider* b = second.get(); b && first.get()) Tell(*b, *first.get());
  }
}

}  // namespace engine
