#pragma once
// The inside of PhysicsWorld, shared by its source files: the Bullet world and the records
// of every collider, body and joint, each list kept in creation order.
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/body_proxy.h"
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
  void Sync();
  // Sync for what sits on transforms stamped after `since` alone.
  void SyncStamped(uint64_t since);
  void UpdateCollider(ColliderProxy& p);
  void NoteSettings(BodyProxy& b);
  void UpdateBody(BodyProxy& b);
  void SetBodyPose(BodyProxy& b, Vec3 pos, Quat rot);
  void WriteBack();
  void SortWriteOrder();

  // ---- sleep: Bullet lets dynamic bodies at rest sleep; whatever the world changes around
  // them wakes them, since Bullet only wakes bodies touched by moving bodies.
  void Wake(BodyProxy& b);
  void WakeAll();
  // Wakes every body whose box meets the box from lo to hi.
  void WakeTouching(Vec3 lo, Vec3 hi);

  // ---- lookups
  ColliderProxy* ProxyOf(const btCollisionObject* obj, int childIndex) const;
  bool Accepts(const ColliderProxy& p, LayerMask mask, bool hitTriggers) const {
    return mask.Contains(p.layer) && (hitTriggers || !p.trigger);
  }
  // Exact overlap of two colliders (analytic where a closed form exists, else Bullet's GJK).
  bool Overlap(const ColliderProxy& a, const ColliderProxy& b) const;
};

}  // namespace engine
