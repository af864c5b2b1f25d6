#pragma once
// The physics service: a Bullet dynamics world holding every enabled collider, rigid body
// and joint of the running engine, reached as Engine::Current().Service<PhysicsWorld>().
//
// Each physics step (PhysicsStep, after the EveryPhysicsStep callbacks): static and
// kinematic colliders are moved to their transforms, gathered forces are applied, Bullet
// takes one step of exactly `dt` (none while no body is dynamic), dynamic bodies write their
// pose back (parents before children), then trigger contacts are found and reported.
//
// Trigger contacts: every overlap between a trigger collider and another enabled collider
// (not on the same object or body, on layers the matrix lets touch) that did not exist on
// the previous step is reported once, on the step it starts, to OnTriggerContact of the
// enabled components of both colliders' objects, each followed by its rigid body's object
// when the collider belongs to a body on an object above it; the trigger's side first (the
// elder trigger's when both are). "Elder" is by the order colliders first joined the world: pairs are reported by
// their elder collider, then their younger one; a pair whose collider switches between
// trigger and solid stays the same pair.
//
// Sleep: a dynamic body at rest (slower than its Rigidbody's sleepVelocity and
// sleepAngularVelocity) for kSleepAfter seconds (kFirstSleepAfter until it has first moved),
// together with everything touching or jointed to it, sleeps until something wakes
// it: a moving body touching it (Bullet), a push, a new speed or a teleport through Rigidbody,
// a joint made or dropped, a solid collider moving, or a collider or body leaving, around it,
// a gravity change. A sleeping body keeps its pose and is not written back. While every dynamic
// body sleeps and no kinematic body comes near one (an animated rig walking about a room of
// fallen ones), Bullet's step is left out: it would move nothing.
//
// Bodies switched kinematic or dynamic, or given a new mass or gravity setting, are changed
// together at the next update (one pass for a whole rig), in place: their joints stay. A
// body asked for its motion or pushed before then brings the pending changes in first.
//
// Queries: ray casts run exact box, sphere and capsule tests over a box tree of the
// colliders instead of Bullet's general convex ray test, with the same results; the general
// test is kept as RaycastGeneral for comparison. Poses are brought up to date before a
// query whenever a transform or a setting (through its setter) changed since the last one.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/raycast_hit.h"
#include "engine/physics/raycast_path.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/math.h"

namespace engine {

class Collider;
class Rigidbody;
class Joint;
class CharacterController;

// What the world has done since it was made, for tests and benchmarks.
struct PhysicsStats {
  long rebuildPasses = 0;  // updates that changed bodies' settings or shapes
  long bodiesRebuilt = 0;
  long jointsMade = 0;     // Bullet constraints made
  long stepsLeftOut = 0;   // Bullet steps skipped while everything dynamic slept untouched
};

class PhysicsWorld : public EngineService {
 public:
  // Seconds a dynamic body (with everything touching it) stays nearly still before it sleeps,
  // and the longer wait of a body just let go (made dynamic, or joining the world) that has
  // not moved yet: a ragdoll let go standing is that slow while it starts to topple.
  static constexpr float kSleepAfter = 0.5f;
  static constexpr float kFirstSleepAfter = 2.0f;

  PhysicsWorld();
  ~PhysicsWorld() override;

  // The world of engine `e` (created on first use).
  static PhysicsWorld& Of(Engine& e) { return e.Service<PhysicsWorld>(); }

  void PhysicsStep(float dt) override;
  void OnObjectDestroyed(GameObject& obj) override;

  // ---- queries (see physics.h for their meaning)
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
               QueryTriggers triggers);
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                     QueryTriggers triggers);
  std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, LayerMask mask, QueryTriggers triggers);
  // A bouncing ray, cast ray after ray as Raycast casts each (see physics.h).
  void RaycastPath(Vec3 origin, Vec3 direction, const RaycastPathSettings& settings, engine::RaycastPath& out);
  // The same closest-hit query through Bullet's own world ray test.
  bool RaycastGeneral(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggers triggers);
  // Sweeps a capsule (upright, total height, radius) from `from` by `motion`; closest
  // non-trigger hit on layers that collide with `layer`, ignoring `self`.
  bool CapsuleSweep(Vec3 from, float radius, float height, Vec3 motion, int layer, const Collider* self,
                    RaycastHit& hit);

  // ---- settings
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }
  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 g);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool LayersCollide(int a, int b) const;

  // Brings every collider and kinematic body up to date with its transform and settings.
  void SyncTransforms();
  // Marks the world out of date: the next query updates first.
  void MarkDirty() { dirty_ = true; }

  // ---- membership (called by the components)
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& b);
  void Remove(Rigidbody& b);
  // Marks a body's settings (kinematic, mass, gravity) changed: applied at the next update.
  void Refresh(Rigidbody& b);
  // Applies every pending body change now.
  void ApplyPendingChanges();
  void Add(Joint& j);
  void Remove(Joint& j);
  // The connected body changed: the joint is made again with frames from the poses now.
  void Reconnect(Joint& j);
  // A limit or option changed: the joint is made again with its stored frames.
  void Remake(Joint& j);

  const PhysicsStats& stats() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  void LoadSettings();
  // Queries see the world as it stands: in full after a change marked dirty, else only what
  // sits on a transform stamped since the last update (settings change only through calls
  // that mark the world dirty).
  void SyncIfStale() {
    if (dirty_)
      SyncTransforms();
    else if (Transform::changeCount() != syncedVersion_)
      SyncMoved();
  }
  void SyncMoved();
  void DetectTriggers();
  // Whether a query with this setting reports triggers.
  bool HitsTriggers(QueryTriggers t) const {
    return t == QueryTriggers::UseGlobal ? queriesHitTriggers_ : t == QueryTriggers::Collide;
  }

  std::unique_ptr<Impl> impl_;
  bool queriesHitTriggers_ = true;
  Vec3 gravity_{0, -9.81f, 0};
  std::array<uint32_t, 32> collides_{};  // bit b of collides_[a]: layers a and b touch
  bool dirty_ = true;
  uint64_t syncedVersion_ = 0;  // Transform::changeCount() at the last update
};

}  // namespace engine
