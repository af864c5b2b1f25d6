// Trigger contacts of PhysicsWorld. Each step, after the simulation: every trigger is tested
// against every other collider whose box meets its own (found through the query tree; pairs
// are reported in the order of their colliders' creation), then exactly (closed forms;
// Bullet's GJK for box against capsule). New pairs are reported after the whole pass, so callbacks that add, remove or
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
  std::vector<Contact> contacts;
  if (const std::vector<ColliderProxy*>& triggers = m.Triggers(); !triggers.empty()) {
    // Candidates come from the query tree, which follows every move anyway.
    m.EnsureTree();
    for (const ColliderProxy* tp : triggers) {
      const ColliderProxy& t = *tp;
      // A layer outside 0..31 touches nothing.
      if (t.layer < 0 || t.layer > 31) continue;
      const uint32_t touches = collides_[t.layer];
      const Vec3 tlo = t.aabb.min(), thi = t.aabb.max();
      const float lo[3] = {tlo.x, tlo.y, tlo.z}, hi[3] = {thi.x, thi.y, thi.z};
      const GameObject& tObj = t.collider->gameObject();
      m.tree.Overlap(lo, hi, touches, [&](const ColliderProxy& o) {
        if (&o == &t || o.layer < 0 || o.layer > 31 || !(touches & (1u << o.layer))) return;
        if (!t.aabb.Intersects(o.aabb)) return;
        if (o.trigger && o.order < t.order) return;  // found from the other side
        if (&o.collider->gameObject() == &tObj) return;
        if (t.attached && o.attached == t.attached) return;
        if (!m.Overlap(t, o)) return;
        contacts.push_back({TriggerTracker::MakeKey(t.order, o.order), t.collider, o.collider});
      });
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
