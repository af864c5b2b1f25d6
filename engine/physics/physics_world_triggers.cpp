// Trigger contacts of PhysicsWorld. Each step, after the simulation: every trigger is tested
// against every other collider whose box meets its own (flat pass in creation order, which
// is also the report order), then exactly (closed forms; Bullet's GJK for box against
// capsule). New pairs are reported after the whole pass, so callbacks that add, remove or
// switch colliders cannot disturb the pass itself.
#include <algorithm>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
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

namespace {

struct Contact {
  TriggerTracker::Key key;
  Ref<Collider> first;  // the trigger (the elder one when both are)
  Ref<Collider> second;
};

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
  std::vector<PackedBox>& packed = m.packed;
  packed.clear();
  bool anyTrigger = false;
  for (auto& c : m.colliders) {
    Vec3 lo = c->aabb.min(), hi = c->aabb.max();
    // A layer outside 0..31 touches nothing.
    bool valid = c->layer >= 0 && c->layer < 32;
    packed.push_back({{lo.x, lo.y, lo.z}, {hi.x, hi.y, hi.z}, valid ? 1u << c->layer : 0u,
                      valid ? collides_[c->layer] : 0u, c.get()});
    anyTrigger = anyTrigger || c->trigger;
  }
  std::vector<Contact> contacts;
  if (anyTrigger) {
    for (const PackedBox& t : packed) {
      if (!t.p->trigger) continue;
      const GameObject& tObj = t.p->collider->gameObject();
      for (const PackedBox& o : packed) {
        if (!(t.touches & o.bit)) continue;
        if (t.lo[0] > o.hi[0] || t.hi[0] < o.lo[0] || t.lo[1] > o.hi[1] || t.hi[1] < o.lo[1] || t.lo[2] > o.hi[2] ||
            t.hi[2] < o.lo[2])
          continue;
        if (o.p == t.p) continue;
        if (o.p->trigger && o.p->order < t.p->order) continue;  // found from the other side
        if (&o.p->collider->gameObject() == &tObj) continue;
        if (t.p->attached && o.p->attached == t.p->attached) continue;
        if (!m.Overlap(*t.p, *o.p)) continue;
        contacts.push_back({TriggerTracker::MakeKey(t.p->order, o.p->order), t.p->collider, o.p->collider});
      }
    }
  }
  std::sort(contacts.begin(), contacts.end(), [](const Contact& a, const Contact& b) { return a.key < b.key; });
  std::vector<TriggerTracker::Key> keys;
  keys.reserve(contacts.size());
  for (auto& c : contacts) keys.push_back(c.key);
  for (size_t i : m.triggers.Advance(keys)) {
    Contact& c = contacts[i];
    if (Collider* a = c.first.get(); a && c.second.get()) Tell(*a, *c.second.get());
    if (Collider* b = c.second.get(); b && c.first.get()) Tell(*b, *c.first.get());
  }
}

}  // namespace engine
