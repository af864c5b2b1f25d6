#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"
#include "engine/runtime/project_settings.h"

namespace engine {

btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform PoseOf(const WorldShape& s) { return btTransform(ToBt(s.rotation), ToBt(s.center)); }

namespace {

int LayerOfProxy(const btBroadphaseProxy* p) {
  auto* obj = static_cast<const btCollisionObject*>(p->m_clientObject);
  if (obj->getUserIndex() == kColliderObject) return static_cast<ColliderProxy*>(obj->getUserPointer())->layer;
  if (obj->getUserIndex() == kBodyObject) return static_cast<BodyProxy*>(obj->getUserPointer())->layer;
  return 0;
}

int DepthOf(const GameObject& o) {
  int d = 0;
  for (const GameObject* p = o.parentObject(); p; p = p->parentObject()) ++d;
  return d;
}

// Bullet shapes carry a margin; keep every dimension above it so tiny shapes stay sound.
constexpr float kMinDimension = 1e-4f;

std::unique_ptr<btCollisionShape> MakeBtShape(const WorldShape& s) {
  switch (s.kind) {
    case ShapeKind::Box: {
      btVector3 h(std::max(s.halfExtents.x, kMinDimension), std::max(s.halfExtents.y, kMinDimension),
                  std::max(s.halfExtents.z, kMinDimension));
      auto box = std::make_unique<btBoxShape>(h);
      box->setMargin(std::min<btScalar>(0.04f, h.minAxis() == 0 ? h.x() : h[h.minAxis()] * 0.2f));
      return box;
    }
    case ShapeKind::Sphere:
      return std::make_unique<btSphereShape>(std::max(s.radius, kMinDimension));
    case ShapeKind::Capsule: {
      float r = std::max(s.radius, kMinDimension), h = 2.f * s.halfSegment;
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
  }
  return nullptr;
}

bool SameDimensions(const WorldShape& a, const WorldShape& b) {
  return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
         a.halfSegment == b.halfSegment && a.axis == b.axis;
}

template <class P>
void InsertInOrder(std::vector<std::unique_ptr<P>>& v, std::unique_ptr<P> p) {
  auto it = std::lower_bound(v.begin(), v.end(), p->order, [](const std::unique_ptr<P>& a, long o) { return a->order < o; });
  v.insert(it, std::move(p));
}

template <class P>
void EraseProxy(std::vector<std::unique_ptr<P>>& v, const P* p) {
  std::erase_if(v, [p](const std::unique_ptr<P>& q) { return q.get() == p; });
}

}  // namespace

bool LayerFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
  if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
    return false;
  return world->LayersCollide(LayerOfProxy(a), LayerOfProxy(b));
}

// ------------------------------------------------------------------------------- Impl

PhysicsWorld::Impl::Impl(PhysicsWorld& o) : owner(o) {
  filter.world = &o;
  world.getPairCache()->setOverlapFilterCallback(&filter);
  // Poses are pushed to Bullet by hand when they change; new pairs are looked for once per
  // step rather than at every move.
  world.setForceUpdateAllAabbs(false);
  broadphase.m_deferedcollide = true;
}

PhysicsWorld::Impl::~Impl() {
  for (auto& j : joints) DropJoint(*j);
  for (auto& b : bodies)
    if (b->inWorld) world.removeRigidBody(b->body.get());
  for (auto& c : colliders) {
    if (c->object) world.removeCollisionObject(c->object.get());
    c->collider->proxy_ = nullptr;
  }
  for (auto& b : bodies) b->rb->proxy_ = nullptr;
  for (auto& j : joints) j->joint->proxy_ = nullptr;
}

void PhysicsWorld::Impl::AddObject(ColliderProxy& p) {
  auto obj = std::make_unique<btCollisionObject>();
  obj->setCollisionShape(p.btShape.get());
  obj->setWorldTransform(PoseOf(p.shape));
  obj->setUserPointer(&p);
  obj->setUserIndex(kColliderObject);
  int flags = btCollisionObject::CF_STATIC_OBJECT;
  if (p.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  obj->setCollisionFlags(flags);
  // Triggers never pair inside Bullet: their overlaps are found by the world itself.
  if (p.trigger)
    world.addCollisionObject(obj.get(), btBroadphaseProxy::SensorTrigger, 0);
  else
    world.addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  // Asleep, Bullet leaves its box alone each step (it is updated here when it moves) and
  // its broadphase keeps it with the fixed objects, which new pairs are sought against once.
  obj->setActivationState(ISLAND_SLEEPING);
  p.object = std::move(obj);
}

void PhysicsWorld::Impl::RemoveObject(ColliderProxy& p) {
  if (!p.object) return;
  world.removeCollisionObject(p.object.get());
  p.object.reset();
}

void PhysicsWorld::Impl::Home(ColliderProxy& p) {
  Rigidbody* rb = p.trigger ? nullptr : p.collider->attachedRigidbody();
  p.attached = p.collider->attachedRigidbody();
  if (rb && rb->proxy_) {
    p.body = rb->proxy_;
    p.body->rebuild = p.body->reshape = true;
    changesPending = true;
    p.body->children.push_back(&p);
  } else {
    AddObject(p);
  }
}

void PhysicsWorld::Impl::Unhome(ColliderProxy& p) {
  if (p.body) {
    std::erase(p.body->children, &p);
    p.body->rebuild = p.body->reshape = true;
    changesPending = true;
    p.body = nullptr;
    p.childIndex = -1;
  }
  RemoveObject(p);
}

void PhysicsWorld::Impl::RehomeAll() {
  attachmentsStale = false;
  for (auto& p : colliders) {
    Rigidbody* rb = p->trigger ? nullptr : p->collider->attachedRigidbody();
    BodyProxy* want = rb ? rb->proxy_ : nullptr;
    bool placed = want ? p->body == want : p->object != nullptr;
    if (!placed) {
      Unhome(*p);
      Home(*p);
    }
    p->attached = p->collider->attachedRigidbody();
  }
}

void PhysicsWorld::Impl::Rebuild(BodyProxy& b) {
  Rigidbody& rb = *b.rb;
  // The body leaves the world only for as long as it takes to change it; its constraints
  // stay in the world and hold it again as soon as it is back.
  if (b.inWorld) world.removeRigidBody(b.body.get());
  b.inWorld = false;
  b.rebuild = false;
  ++stats.bodiesRebuilt;

  const Transform::WorldPose& w = rb.transform().worldPose();
  Vec3 pos = w.position;
  Quat rot = w.rotation;
  btTransform bodyPose(ToBt(rot), ToBt(pos));

  if (b.reshape || !b.compound) {
    b.reshape = false;
    btTransform inv = bodyPose.inverse();
    std::sort(b.children.begin(), b.children.end(), [](auto* x, auto* y) { return x->order < y->order; });
    b.compound = std::make_unique<btCompoundShape>();
    for (size_t i = 0; i < b.children.size(); ++i) {
      ColliderProxy& c = *b.children[i];
      TakeShape(c, c.collider->worldShape(), true);
      b.compound->addChildShape(inv * PoseOf(c.shape), c.btShape.get());
      c.childIndex = static_cast<int>(i);
    }
  }
  // Always the compound, even round a lone collider: Bullet pairs a bare shape by other
  // means (its own contact thresholds and manifolds), and the outcome of a scene would change.
  btCollisionShape* shape = b.compound.get();
  if (b.children.empty()) {
    if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
    shape = b.empty.get();
  }

  bool switched = b.body && b.kinematic != rb.isKinematic;
  b.kinematic = rb.isKinematic;
  b.gravity = rb.useGravity;
  b.mass = rb.mass;
  b.layer = rb.gameObject().layer();
  float mass = b.kinematic ? 0.f : std::max(rb.mass, 1e-6f);
  btVector3 inertia(0, 0, 0);
  if (!b.kinematic) {
    if (b.children.size() == 1) {
      // One shape: its own inertia, moved to the body's origin (parallel axes).
      b.children[0]->btShape->calculateLocalInertia(mass, inertia);
      btVector3 d = b.compound->getChildTransform(0).getOrigin();
      inertia += mass * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(), d.x() * d.x() + d.y() * d.y());
    } else if (!b.children.empty()) {
      b.compound->calculateLocalInertia(mass, inertia);
    } else {
      inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
    }
  }

  // Only a kinematic body has its motion state attached: Bullet reads a kinematic body's pose
  // from it each step, and would write a dynamic body's pose to it each step for nobody.
  if (!b.motion) b.motion = std::make_unique<btDefaultMotionState>(bodyPose);
  b.motion->setWorldTransform(bodyPose);
  btMotionState* attached = b.kinematic ? b.motion.get() : nullptr;
  if (!b.body) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, attached, shape, inertia);
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kBodyObject);
    b.body->setLinearVelocity(ToBt(rb.velocity_));
    b.body->setAngularVelocity(ToBt(rb.angularVelocity_));
  } else {
    b.body->setMotionState(attached);
    b.body->setCollisionShape(shape);
    b.body->setMassProps(mass, inertia);
  }
  b.body->setWorldTransform(bodyPose);
  b.body->setInterpolationWorldTransform(bodyPose);
  int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.body->setCollisionFlags(flags);
  // Kinematic bodies stay awake so that Bullet takes their moves each step; a dynamic body
  // starts awake and may sleep once it has come to rest.
  if (b.kinematic) {
    b.body->forceActivationState(DISABLE_DEACTIVATION);
  } else {
    b.body->forceActivationState(ACTIVE_TAG);
    // Bullet counts this up while the body is slow and back to 0 once it is not.
    b.body->setDeactivationTime(kSleepAfter - kFirstSleepAfter);
  }
  b.body->setFlags(b.gravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
  b.body->updateInertiaTensor();
  // Bullet gives a kinematic body the speed of its moves; a body let go starts at rest.
  if (b.kinematic || switched) {
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
  }
  b.drag = b.angularDrag = b.sleepVelocity = b.sleepAngularVelocity = BodyProxy::kUnset;
  UpdateMotionSettings(b);

  if (b.kinematic)
    world.addRigidBody(b.body.get(), btBroadphaseProxy::StaticFilter,
                       btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  else
    world.addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  if (!b.gravity) b.body->setGravity(btVector3(0, 0, 0));
  b.inWorld = true;
  b.pose = pos;
  b.poseRotation = rot;
}

void PhysicsWorld::Impl::RebuildPending() {
  if (!changesPending) return;
  changesPending = false;
  bool any = false;
  for (auto& b : bodies)
    if (b->rebuild) {
      Rebuild(*b);
      any = true;
    }
  if (any) ++stats.rebuildPasses;
  retired.clear();
  MakeStaleJoints();
}

void PhysicsWorld::Impl::RefilterAll() {
  for (auto& c : colliders)
    if (c->object) {
      RemoveObject(*c);
      AddObject(*c);
    }
  for (auto& b : bodies) b->rebuild = true;
  changesPending = true;
}

// ------------------------------------------------------------------------------- updates

void PhysicsWorld::Impl::ReadFields(const ColliderProxy& p, uint32_t out[7]) {
  const Collider& c = *p.collider;
  out[0] = c.isTrigger;
  std::memcpy(out + 1, &c.center.x, 4);
  std::memcpy(out + 2, &c.center.y, 4);
  std::memcpy(out + 3, &c.center.z, 4);
  for (int i = 0; i < 3; ++i) {
    out[4 + i] = 0;
    if (i < p.dimensionCount) std::memcpy(out + 4 + i, p.dimensionAt[i], 4);
  }
}

void PhysicsWorld::Impl::UpdateCollider(ColliderProxy& p) {
  Collider& c = *p.collider;
  // Most colliders stand still: nothing to do while neither the transforms above nor the
  // settings changed.
  bool held = FieldsHeld(p);
  if (!held) ReadFields(p, p.fields);
  // Both checks run every time, so the watch always holds the chain as it is now.
  bool unmoved = p.watch.Unchanged(*p.transform);
  if (p.current && unmoved && held && c.gameObject().layer() == p.layer) return;
  p.current = true;
  WorldShape s = c.worldShape();
  if (c.isTrigger != p.trigger) {
    // A solid standing alone that turns into a trigger lets go of what rested on it, as when
    // it is removed.
    if (p.object && !p.trigger) WakeTouching(p.aabb.min(), p.aabb.max());
    Unhome(p);
    p.trigger = c.isTrigger;
    triggerListStale = true;
    // Home places the collider at its shape as it stands, so a move made along with the switch
    // is told to the query tree here.
    if (!s.SameAs(p.shape)) MarkMoved(p);
    p.shape = s;
    Home(p);
  }
  int layer = c.gameObject().layer();
  if (layer != p.layer) {
    p.layer = layer;
    MarkMoved(p);  // the tree keeps its layers per subtree
    if (p.object) {
      RemoveObject(p);
      AddObject(p);
    }
  }
  bool reshaped = !SameDimensions(s, p.btDims);
  if (reshaped) {
    if (p.body) retired.push_back(std::move(p.btShape));
    p.btShape = MakeBtShape(s);
    p.btDims = s;
    if (p.object) p.object->setCollisionShape(p.btShape.get());
    if (p.body) {
      p.body->rebuild = p.body->reshape = true;
      changesPending = true;
    }
  }
  bool moved = reshaped || !s.SameAs(p.shape);
  // A solid collider that moves on its own (not as part of a body) may push into or away from
  // a sleeping body, which Bullet would leave asleep.
  if (p.object && moved && !p.trigger) {
    Vec3 a = p.aabb.min(), b = p.aabb.max(), c = s.Aabb().min(), d = s.Aabb().max();
    WakeTouching({std::min(a.x, c.x), std::min(a.y, c.y), std::min(a.z, c.z)},
                 {std::max(b.x, d.x), std::max(b.y, d.y), std::max(b.z, d.z)});
  }
  if (p.object && moved) {
    p.object->setWorldTransform(PoseOf(s));
    // Triggers never pair inside Bullet: their boxes there matter only to Bullet's own ray
    // test, which brings them up to date first.
    if (p.trigger) {
      p.bulletBoxStale = bulletBoxesStale = true;
    } else {
      world.updateSingleAabb(p.object.get());
    }
  }
  TakeShape(p, s, moved);
}

void PhysicsWorld::Impl::SetBodyPose(BodyProxy& b, Vec3 pos, Quat rot) {
  Wake(b);
  btTransform pose(ToBt(rot), ToBt(pos));
  b.body->setWorldTransform(pose);
  if (b.kinematic) b.motion->setWorldTransform(pose);
  if (!b.kinematic) b.body->setInterpolationWorldTransform(pose);
  world.updateSingleAabb(b.body.get());
  b.pose = pos;
  b.poseRotation = rot;
}

void PhysicsWorld::Impl::NoteSettings(BodyProxy& b) {
  Rigidbody& rb = *b.rb;
  if (rb.isKinematic != b.kinematic || rb.useGravity != b.gravity || rb.mass != b.mass ||
      rb.gameObject().layer() != b.layer) {
    b.rebuild = true;
    changesPending = true;
  }
}

void PhysicsWorld::Impl::UpdateMotionSettings(BodyProxy& b) {
  Rigidbody& rb = *b.rb;
  if (rb.drag != b.drag || rb.angularDrag != b.angularDrag) {
    b.drag = rb.drag;
    b.angularDrag = rb.angularDrag;
    // Drag d takes away the share 1 - e^(-d) of the velocity each second.
    b.body->setDamping(1.f - std::exp(-std::max(0.f, rb.drag)), 1.f - std::exp(-std::max(0.f, rb.angularDrag)));
  }
  if (rb.sleepVelocity != b.sleepVelocity || rb.sleepAngularVelocity != b.sleepAngularVelocity) {
    b.sleepVelocity = rb.sleepVelocity;
    b.sleepAngularVelocity = rb.sleepAngularVelocity;
    b.body->setSleepingThresholds(std::max(0.f, rb.sleepVelocity), std::max(0.f, rb.sleepAngularVelocity));
  }
}

void PhysicsWorld::Impl::UpdateBody(BodyProxy& b) {
  UpdateMotionSettings(b);
  // A kinematic body follows its transform; a dynamic one is moved there only when game
  // code moved the transform since the pose was last exchanged.
  const Transform::WorldPose& w = b.transform->worldPose();
  if (w.position != b.pose || w.rotation != b.poseRotation) SetBodyPose(b, w.position, w.rotation);
}

// The step's scope has the same outcome as the whole one while the world is not marked dirty:
// a collider whose chain of transforms was not stamped since `since` has the pose, parent and
// layer it had then, so only its settings, which may be written directly, can have changed
// (fields that lie as they did at its last update give the settings they gave then); the same
// holds for a body's pose, which every update and write-back leaves equal to its transform's.
template <PhysicsWorld::Impl::SyncScope S>
void PhysicsWorld::Impl::SyncOver(uint64_t since) {
  auto stamped = [since](const auto& p) { return p.transform->chainChangedAt() > since; };
  if (S != SyncScope::kStamped && attachmentsStale) RehomeAll();
  for (auto& p : colliders) {
    bool due = S == SyncScope::kAll || stamped(*p);
    if constexpr (S == SyncScope::kStep) due = due || !p->current || !FieldsHeld(*p);
    if (due) UpdateCollider(*p);
  }
  for (auto& b : bodies)
    if (S != SyncScope::kStamped || stamped(*b)) NoteSettings(*b);
  // A rebuilt body takes its pose from its transform, so only the others need a pose update.
  for (auto& b : bodies) {
    if (b->rebuild) continue;
    if (S == SyncScope::kAll || stamped(*b))
      UpdateBody(*b);
    else if (S == SyncScope::kStep)
      UpdateMotionSettings(*b);
  }
  RebuildPending();
  MakeStaleJoints();
  retired.clear();
}

void PhysicsWorld::Impl::Sync() { SyncOver<SyncScope::kAll>(0); }
void PhysicsWorld::Impl::SyncStep(uint64_t since) { SyncOver<SyncScope::kStep>(since); }
void PhysicsWorld::Impl::SyncStamped(uint64_t since) { SyncOver<SyncScope::kStamped>(since); }

void PhysicsWorld::Impl::EnsureTree() {
  if (!treeValid) {
    std::vector<ColliderProxy*> all;
    all.reserve(colliders.size());
    for (auto& c : colliders) all.push_back(c.get());
    tree.Build(all);
    treeValid = true;
  } else if (treeMoved.size() * 4 > colliders.size()) {
    tree.Refit();
  } else if (!treeMoved.empty()) {
    tree.Refit(treeMoved);
  }
  for (ColliderProxy* p : treeMoved) p->treeMoved = false;
  treeMoved.clear();
  // A refitted tree slowly loosens as things move about: built afresh once it has.
  if (tree.Loosened()) {
    treeValid = false;
    EnsureTree();
  }
}

void PhysicsWorld::Impl::SortWriteOrder() {
  writeOrder.clear();
  for (auto& b : bodies) {
    b->depth = DepthOf(b->rb->gameObject());
    writeOrder.push_back(b.get());
  }
  std::stable_sort(writeOrder.begin(), writeOrder.end(), [](auto* x, auto* y) { return x->depth < y->depth; });
}

// Only bodies Bullet moved in the step write back: a sleeping body kept its pose.
void PhysicsWorld::Impl::WriteBack() {
  for (BodyProxy* b : writeOrder) {
    if (b->kinematic || !b->inWorld || !b->body->isActive()) continue;
    const btTransform& pose = b->body->getWorldTransform();
    b->rb->transform().SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
  }
  // Read back what the transforms now say, so that only game code's moves count as teleports.
  for (BodyProxy* b : writeOrder) {
    if (b->kinematic || !b->inWorld || !b->body->isActive()) continue;
    const Transform::WorldPose& w = b->transform->worldPose();
    b->pose = w.position;
    b->poseRotation = w.rotation;
    world.updateSingleAabb(b->body.get());
  }
}

void PhysicsWorld::Impl::Wake(BodyProxy& b) {
  if (b.body && !b.kinematic) b.body->activate(true);
}

void PhysicsWorld::Impl::WakeAll() {
  for (auto& b : bodies) Wake(*b);
}

void PhysicsWorld::Impl::WakeTouching(Vec3 lo, Vec3 hi) {
  for (auto& b : bodies) {
    if (!b->inWorld || b->kinematic || b->body->isActive()) continue;
    const btBroadphaseProxy* h = b->body->getBroadphaseHandle();
    if (!h) continue;
    const btVector3 &bl = h->m_aabbMin, &bh = h->m_aabbMax;
    if (bl.x() <= hi.x && bh.x() >= lo.x && bl.y() <= hi.y && bh.y() >= lo.y && bl.z() <= hi.z && bh.z() >= lo.z)
      Wake(*b);
  }
}

PhysicsWorld::Impl::StepNeed PhysicsWorld::Impl::WhatTheStepNeeds() {
  sleepers.clear();
  movers.clear();
  bool anyDynamic = false;
  for (auto& b : bodies) {
    anyDynamic = anyDynamic || !b->kinematic;
    if (!b->inWorld) continue;
    const btBroadphaseProxy* h = b->body->getBroadphaseHandle();
    if (!h) continue;
    if (b->kinematic)
      movers.push_back(h);
    else if (b->body->isActive())
      return StepNeed::kFull;
    else
      sleepers.push_back(h);
  }
  if (!anyDynamic) return StepNeed::kNone;
  const btVector3 reach(kWakeReach, kWakeReach, kWakeReach);
  for (const btBroadphaseProxy* k : movers)
    for (const btBroadphaseProxy* s : sleepers)
      if (TestAabbAgainstAabb2(k->m_aabbMin - reach, k->m_aabbMax + reach, s->m_aabbMin, s->m_aabbMax))
        return StepNeed::kFull;
  return StepNeed::kLeftOut;
}

void PhysicsWorld::Impl::LeaveStepOut(float dt) {
  for (auto& b : bodies) {
    if (!b->inWorld) continue;
    if (b->kinematic) {
      b->body->saveKinematicState(dt);
    } else {  // asleep: the broadphase update below does not look at it
      b->body->setLinearVelocity(btVector3(0, 0, 0));
      b->body->setAngularVelocity(btVector3(0, 0, 0));
    }
  }
  world.updateAabbs();
  world.computeOverlappingPairs();
}

ColliderProxy* PhysicsWorld::Impl::ProxyOf(const btCollisionObject* obj, int childIndex) const {
  if (!obj) return nullptr;
  if (obj->getUserIndex() == kColliderObject) return static_cast<ColliderProxy*>(obj->getUserPointer());
  if (obj->getUserIndex() == kBodyObject) {
    auto* b = static_cast<BodyProxy*>(obj->getUserPointer());
    if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size())) return b->children[childIndex];
    if (b->children.size() == 1) return b->children[0];
  }
  return nullptr;
}


// ------------------------------------------------------------------------------- service

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {
  // A body slower than its rest thresholds (by default Bullet's 0.8 m/s, 1 rad/s) for half a
  // second, with every body it touches or is jointed to, sleeps: a fallen ragdoll stops costing
  // steps about a second after it lands instead of jittering on (Bullet's own default wait is
  // 2 s). The setting is Bullet's, for the whole process; every world here wants the same.
  gDeactivationTime = kSleepAfter;
  collides_.fill(0xffffffffu);
  LoadSettings();
  impl_->world.setGravity(ToBt(gravity_));
}

PhysicsWorld::~PhysicsWorld() = default;

const PhysicsStats& PhysicsWorld::stats() const { return impl_->stats; }

// The "physics" section of the project settings: {"queriesHitTriggers": bool,
// "gravity": [x, y, z], "ignoreLayerCollisions": [["LayerA", "LayerB"], ...]}.
// A bad entry is logged and skipped; the rest still applies.
void PhysicsWorld::LoadSettings() {
  const nlohmann::json& j = ProjectSettings::Get().physics();
  if (!j.is_object()) {
    Log::Error("project settings: \"physics\" must be an object");
    return;
  }
  if (auto it = j.find("queriesHitTriggers"); it != j.end()) {
    if (it->is_boolean())
      queriesHitTriggers_ = it->get<bool>();
    else
      Log::Error("project settings: physics.queriesHitTriggers must be true or false");
  }
  if (auto it = j.find("gravity"); it != j.end()) {
    if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() && (*it)[2].is_number())
      gravity_ = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
    else
      Log::Error("project settings: physics.gravity must be [x, y, z]");
  }
  if (auto it = j.find("ignoreLayerCollisions"); it != j.end()) {
    if (!it->is_array()) {
      Log::Error("project settings: physics.ignoreLayerCollisions must be a list of layer name pairs");
      return;
    }
    for (const auto& pair : *it) {
      int a = -1, b = -1;
      if (pair.is_array() && pair.size() == 2 && pair[0].is_string() && pair[1].is_string()) {
        a = ProjectSettings::Get().LayerIndex(pair[0].get<std::string>());
        b = ProjectSettings::Get().LayerIndex(pair[1].get<std::string>());
      }
      if (a < 0 || b < 0) {
        Log::Error("project settings: physics.ignoreLayerCollisions entry " + pair.dump() +
                   " is not a pair of known layer names");
        continue;
      }
      IgnoreLayerCollision(a, b, true);
    }
  }
}

void PhysicsWorld::SetGravity(Vec3 g) {
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  impl_->WakeAll();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("IgnoreLayerCollision: layers must be 0 to 31, got " + std::to_string(a) + " and " + std::to_string(b));
    return;
  }
  uint32_t before = collides_[a];
  if (ignore) {
    collides_[a] &= ~(1u << b);
    collides_[b] &= ~(1u << a);
  } else {
    collides_[a] |= 1u << b;
    collides_[b] |= 1u << a;
  }
  if (collides_[a] != before) impl_->RefilterAll();
  dirty_ = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (collides_[a] >> b) & 1u;
}

void PhysicsWorld::SyncTransforms() {
  impl_->Sync();
  dirty_ = false;
  syncedVersion_ = Transform::changeCount();
}

void PhysicsWorld::SyncMoved() {
  impl_->SyncStamped(syncedVersion_);
  syncedVersion_ = Transform::changeCount();
}

void PhysicsWorld::PhysicsStep(float dt) {
  Impl& m = *impl_;
  if (dirty_) {
    SyncTransforms();
  } else {
    m.SyncStep(syncedVersion_);
    syncedVersion_ = Transform::changeCount();
  }
  switch (dt > 0 ? m.WhatTheStepNeeds() : Impl::StepNeed::kNone) {
    case Impl::StepNeed::kNone:
      break;
    case Impl::StepNeed::kLeftOut:
      m.LeaveStepOut(dt);
      ++m.stats.stepsLeftOut;
      break;
    case Impl::StepNeed::kFull:
      m.world.stepSimulation(dt, 0, dt);
      break;
  }
  uint64_t beforeWriteBack = Transform::changeCount();
  m.WriteBack();
  // Only what moves with a body written back just now can have moved since the update
  // before the step: colliders whose chain of transforms was stamped during the write-back.
  for (auto& p : m.colliders)
    if (p->attached && p->transform->chainChangedAt() > beforeWriteBack) m.UpdateCollider(*p);
  if (!dirty_) syncedVersion_ = Transform::changeCount();
  DetectTriggers();
}

void PhysicsWorld::OnObjectDestroyed(GameObject&) {}

// ------------------------------------------------------------------------------- membership

void PhysicsWorld::Add(Collider& c) {
  if (c.proxy_) return;
  Impl& m = *impl_;
  if (c.physicsOrder_ == 0) c.physicsOrder_ = m.nextOrder++;
  auto p = std::make_unique<ColliderProxy>();
  p->collider = &c;
  p->transform = &c.transform();
  p->order = c.physicsOrder_;
  p->trigger = c.isTrigger;
  p->layer = c.gameObject().layer();
  // No row and no tree to tell yet: both are built afresh with the new collider.
  m.TakeShape(*p, c.worldShape(), false);
  p->btDims = p->shape;
  p->btShape = MakeBtShape(p->shape);
  p->dimensionCount = c.DimensionFields(p->dimensionAt);
  ColliderProxy& ref = *p;
  c.proxy_ = p.get();
  InsertInOrder(m.colliders, std::move(p));
  m.Home(ref);
  m.treeValid = false;
  m.rowsStale = true;
  m.triggerListStale = true;
  dirty_ = true;
}

void PhysicsWorld::Remove(Collider& c) {
  ColliderProxy* p = c.proxy_;
  if (!p) return;
  Impl& m = *impl_;
  // A body's compound still points at the shape until the body is rebuilt.
  if (p->body) m.retired.push_back(std::move(p->btShape));
  if (p->object && !p->trigger) m.WakeTouching(p->aabb.min(), p->aabb.max());
  m.Unhome(*p);
  m.triggers.Forget(p->order);
  c.proxy_ = nullptr;
  if (p->treeMoved) std::erase(m.treeMoved, p);
  EraseProxy(m.colliders, p);
  m.treeValid = false;
  m.rowsStale = true;
  m.triggerListStale = true;
  dirty_ = true;
}

void PhysicsWorld::Add(Rigidbody& rb) {
  if (rb.proxy_) return;
  Impl& m = *impl_;
  if (rb.physicsOrder_ == 0) rb.physicsOrder_ = m.nextOrder++;
  auto b = std::make_unique<BodyProxy>();
  b->rb = &rb;
  b->transform = &rb.transform();
  b->order = rb.physicsOrder_;
  BodyProxy& ref = *b;
  rb.proxy_ = b.get();
  InsertInOrder(m.bodies, std::move(b));
  m.SortWriteOrder();
  // Colliders standing alone (or on an ancestor's body) may now belong to this body.
  m.RehomeAll();
  m.Rebuild(ref);
  dirty_ = true;
}

void PhysicsWorld::Remove(Rigidbody& rb) {
  BodyProxy* b = rb.proxy_;
  if (!b) return;
  Impl& m = *impl_;
  if (b->inWorld) {
    btVector3 lo, hi;
    b->body->getAabb(lo, hi);
    m.WakeTouching(FromBt(lo), FromBt(hi));  // what rested on it
    rb.velocity_ = FromBt(b->body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
  }
  m.DropJointsOf(*b);
  if (b->inWorld) m.world.removeRigidBody(b->body.get());
  for (ColliderProxy* c : b->children) {
    c->body = nullptr;
    c->childIndex = -1;
  }
  b->children.clear();
  rb.proxy_ = nullptr;
  EraseProxy(m.bodies, b);
  m.SortWriteOrder();
  m.attachmentsStale = true;
  dirty_ = true;
}

void PhysicsWorld::Refresh(Rigidbody& rb) {
  if (rb.proxy_) {
    rb.proxy_->rebuild = true;
    impl_->changesPending = true;
  }
  dirty_ = true;
}

void PhysicsWorld::ApplyPendingChanges() {
  Impl& m = *impl_;
  for (auto& b : m.bodies) m.NoteSettings(*b);
  m.RebuildPending();
}

}  // namespace engine
