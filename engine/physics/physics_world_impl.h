#pragma once
// The inside of PhysicsWorld, shared by its source files: the Bullet world and the records
// of every collider, body and joint, each list kept in creation order.
#include <cstring>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/body_proxy.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_proxy.h"
#include "engine/physics/joint_proxy.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/ray_tree.h"
#include "engine/physics/trigger_tracker.h"

namespace engine {

// What a Bullet object's user index says its user pointer is.
enum ObjectKind { kColliderObject = 1, kBodyObject = 2 };

// Lets Bullet pair objects only on layers the matrix lets touch.
struct LayerFilter : btOverlapFilterCallback {
  const PhysicsWorld* world = nullptr;
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

btVector3 ToBt(Vec3 v);
btQuaternion ToBt(Quat q);
Vec3 FromBt(const btVector3& v);
Quat FromBt(const btQuaternion& q);
btTransform PoseOf(const WorldShape& s);

inline btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& o);
  ~Impl();

  PhysicsWorld& owner;
  // Bullet's default pools hold 4096 contact manifolds and algorithms and touch every page of
  // them up front, milliseconds per world; a level uses a few dozen, and past the pool Bullet
  // allocates the rest one by one.
  btDefaultCollisionConfiguration config{SmallPools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  LayerFilter filter;

  std::vector<std::unique_ptr<ColliderProxy>> colliders;  // creation order
  std::vector<std::unique_ptr<BodyProxy>> bodies;         // creation order
  std::vector<BodyProxy*> writeOrder;                     // parents before children
  std::vector<std::unique_ptr<JointProxy>> joints;
  long nextOrder = 1;
  bool attachmentsStale = false;
  // Shapes a body's compound may still point at, freed once bodies are rebuilt.
  std::vector<std::unique_ptr<btCollisionShape>> retired;
  TriggerTracker triggers;
  std::vector<ColliderProxy*> triggerList;  // the triggers among `colliders`, in their order
  bool triggerListStale = true;
  const std::vector<ColliderProxy*>& Triggers() {
    if (triggerListStale) {
      triggerListStale = false;
      triggerList.clear();
      for (auto& c : colliders)
        if (c->trigger) triggerList.push_back(c.get());
    }
    return triggerList;
  }
  // Every collider's box, side by side in `colliders` order and padded with empty boxes to a
  // multiple of four, for the trigger pass: a few triggers test all of them at once, four at
  // a time, for less than the query tree costs to keep up with moving bodies.
  struct BoxRows {
    std::vector<float> bound[6];  // low corner x y z, then high corner x y z
    std::vector<uint32_t> layerBit;  // 0 for a layer outside 0..31, which touches nothing
  } rows;
  bool rowsStale = true;  // colliders came or went: rows built afresh before use
  void BuildRows();
  void WriteRow(const ColliderProxy& p) {
    if (rowsStale || p.row < 0) return;
    Vec3 lo = p.aabb.min(), hi = p.aabb.max();
    const float v[6] = {lo.x, lo.y, lo.z, hi.x, hi.y, hi.z};
    for (int a = 0; a < 6; ++a) rows.bound[a][p.row] = v[a];
    rows.layerBit[p.row] = p.layer < 0 || p.layer > 31 ? 0u : 1u << p.layer;
  }
  // Calls visit(proxy) for every collider whose box meets [lo, hi] on a layer of `layers`.
  template <class F>
  void ForEachBoxMeeting(Vec3 lo, Vec3 hi, uint32_t layers, F&& visit);
  // Scratch of the trigger pass, kept to spare allocations each step.
  struct Found {
    TriggerTracker::Key key;
    Collider* first;  // the trigger (the elder one when both are)
    Collider* second;
  };
  std::vector<Found> found;
  std::vector<TriggerTracker::Key> foundKeys;
  std::vector<size_t> fresh;
  RayTree tree;
  bool treeValid = false;  // false: colliders came or went, rebuild
  std::vector<ColliderProxy*> treeMoved;  // colliders whose boxes moved since the tree followed
  bool changesPending = false;  // some body waits for a rebuild
  PhysicsStats stats;

  void EnsureTree();
  bool bulletBoxesStale = false;
  void UpdateBulletBoxes() {
    if (!bulletBoxesStale) return;
    bulletBoxesStale = false;
    for (auto& c : colliders)
      if (c->bulletBoxStale) {
        c->bulletBoxStale = false;
        if (c->object) world.updateSingleAabb(c->object.get());
      }
  }
  void MarkMoved(ColliderProxy& p) {
    if (!p.treeMoved) p.treeMoved = true, treeMoved.push_back(&p);
  }
  // Takes in a collider's shape as it now stands, with its box and its row among the trigger
  // pass's boxes; `moved` tells the query tree to follow.
  void TakeShape(ColliderProxy& p, const WorldShape& s, bool moved) {
    p.shape = s;
    p.aabb = s.Aabb();
    WriteRow(p);
    if (moved) MarkMoved(p);
  }

  // ---- membership
  void Home(ColliderProxy& p);
  void Unhome(ColliderProxy& p);
  void RehomeAll();
  void AddObject(ColliderProxy& p);
  void RemoveObject(ColliderProxy& p);
  void Rebuild(BodyProxy& b);
  void DropJointsOf(BodyProxy& b);
  void DropJoint(JointProxy& j);
  void MakeJoint(JointProxy& j);
  void MakeStaleJoints();
  // Rebuilds every body marked for it, in one pass.
  void RebuildPending();
  void RefilterAll();

  // ---- updates
  // How much of the world an update looks at.
  enum class SyncScope {
    kAll,      // every collider and body, attachments first
    kStep,     // the step's: what can have changed since `since`, settings written directly too
    kStamped,  // what sits on transforms stamped after `since` alone (queries between steps)
  };
  // One walk over colliders, then bodies, then what they left pending; `since` is unused for kAll.
  template <SyncScope S>
  void SyncOver(uint64_t since);
  void Sync();
  void SyncStep(uint64_t since);
  void SyncStamped(uint64_t since);
  void UpdateCollider(ColliderProxy& p);
  // The collider's trigger flag, centre and dimension fields word for word, and whether they
  // are as UpdateCollider last found them (bit for bit: a sign of zero or a NaN written over
  // counts as a change).
  static void ReadFields(const ColliderProxy& p, uint32_t out[7]);
  static bool FieldsHeld(const ColliderProxy& p) {
    const Collider& c = *p.collider;
    auto word = [](const void* at) {
      uint32_t w;
      std::memcpy(&w, at, 4);
      return w;
    };
    uint32_t diff = (static_cast<uint32_t>(c.isTrigger) ^ p.fields[0]) | (word(&c.center.x) ^ p.fields[1]) |
                    (word(&c.center.y) ^ p.fields[2]) | (word(&c.center.z) ^ p.fields[3]);
    switch (p.dimensionCount) {
      case 3: diff |= word(p.dimensionAt[2]) ^ p.fields[6]; [[fallthrough]];
      case 2: diff |= word(p.dimensionAt[1]) ^ p.fields[5]; [[fallthrough]];
      case 1: diff |= word(p.dimensionAt[0]) ^ p.fields[4]; break;
      default: break;
    }
    return diff == 0;
  }
  void NoteSettings(BodyProxy& b);
  void UpdateBody(BodyProxy& b);
  // Drag and the rest thresholds, which Bullet takes without a rebuild.
  void UpdateMotionSettings(BodyProxy& b);
  void SetBodyPose(BodyProxy& b, Vec3 pos, Quat rot);
  void WriteBack();
  void SortWriteOrder();

  // ---- sleep: Bullet lets dynamic bodies at rest sleep; whatever the world changes around
  // them wakes them, since Bullet only wakes bodies touched by moving bodies.
  void Wake(BodyProxy& b);
  void WakeAll();
  // Wakes every body whose box meets the box from lo to hi.
  void WakeTouching(Vec3 lo, Vec3 hi);
  // What Bullet's step is needed for. None without a dynamic body: nothing to move, so not
  // even its fixed costs. Left out when it would move nothing: every dynamic body sleeps and
  // no kinematic body is near enough to one to wake it. Bullet wakes a sleeping body once it
  // shares a broadphase pair with a kinematic one, which may happen while their boxes are up
  // to twice the broadphase's margin (0.05) apart each: kWakeReach stays clear of that.
  enum class StepNeed { kNone, kLeftOut, kFull };
  StepNeed WhatTheStepNeeds();
  static constexpr float kWakeReach = 0.25f;
  std::vector<const btBroadphaseProxy*> sleepers, movers;  // scratch of the test above
  // What Bullet's step would still have changed when it is left out, so that the steps after
  // come out bit for bit the same: kinematic bodies take their pose and the speed of their
  // move (the next step pushes with it), the broadphase takes the boxes and keeps its trees
  // and pairs as it would (their order is the order contacts are solved in), and bodies that
  // fell asleep in the last step lose the speed they had left.
  void LeaveStepOut(float dt);

  // ---- lookups
  ColliderProxy* ProxyOf(const btCollisionObject* obj, int childIndex) const;
  bool Accepts(const ColliderProxy& p, LayerMask mask, bool hitTriggers) const {
    return mask.Contains(p.layer) && (hitTriggers || !p.trigger);
  }
  // Exact overlap of two colliders (analytic where a closed form exists, else Bullet's GJK).
  bool Overlap(const ColliderProxy& a, const ColliderProxy& b) const;
};

}  // namespace engine
