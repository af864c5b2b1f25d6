// Joints of PhysicsWorld. A constraint is made once both of its bodies are in the world and
// then lives as long as they do: switching a body kinematic or dynamic changes the body in
// place, so the constraint and its frames stay. The frame on the connected body is worked
// out once, from the poses at that moment, and kept in that body's space on the joint, so a
// constraint made again later (a body left and rejoined the world, limits changed) holds
// the same rest pose whatever the bodies' poses are then.
#include <cmath>

#include "engine/physics/cone_twist_joint.h"
#include "engine/physics/hinge_joint.h"
#include "engine/physics/joint.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_impl.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/game_object.h"
#include "engine/runtime/log.h"

namespace engine {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Columns (main, second, third) with `second` made square to `main`; a second axis along the
// main one falls back to whichever world axis is least along it.
btMatrix3x3 AxesOf(Vec3 mainAxis, Vec3 secondAxis) {
  btVector3 m = ToBt(mainAxis);
  if (m.length2() < 1e-12f) m = btVector3(1, 0, 0);
  m.normalize();
  btVector3 s = ToBt(secondAxis);
  s -= m * m.dot(s);
  if (s.length2() < 1e-12f) {
    btVector3 pick = std::fabs(m.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
    s = pick - m * m.dot(pick);
  }
  s.normalize();
  btVector3 t = m.cross(s);
  return btMatrix3x3(m.x(), s.x(), t.x(), m.y(), s.y(), t.y(), m.z(), s.z(), t.z());
}

// The joint's frame on its own body, in body space: Bullet's hinge turns about the frame's
// third axis, its cone twist twists about the first.
btTransform OwnFrame(const Joint& j) {
  Vec3 origin = Scale(j.transform().worldScale(), j.anchor);
  btMatrix3x3 axes = AxesOf(j.axis, j.secondaryAxis);
  if (j.kind() == JointKind::Hinge) {
    btVector3 m = axes.getColumn(0), s = axes.getColumn(1), t = axes.getColumn(2);
    // (second, third, main) is still right-handed.
    axes = btMatrix3x3(s.x(), t.x(), m.x(), s.y(), t.y(), m.y(), s.z(), t.z(), m.z());
  }
  return btTransform(axes, ToBt(origin));
}

std::unique_ptr<btTypedConstraint> MakeConstraint(const Joint& j, btRigidBody& a, btRigidBody& b,
                                                  const btTransform& inA, const btTransform& inB) {
  switch (j.kind()) {
    case JointKind::Fixed:
      return std::make_unique<btFixedConstraint>(a, b, inA, inB);
    case JointKind::Hinge: {
      const auto& h = static_cast<const HingeJoint&>(j);
      auto c = std::make_unique<btHingeConstraint>(a, b, inA, inB);
      if (h.useLimits) c->setLimit(h.minAngle * kDegToRad, h.maxAngle * kDegToRad);
      return c;
    }
    case JointKind::ConeTwist: {
      const auto& k = static_cast<const ConeTwistJoint&>(j);
      auto c = std::make_unique<btConeTwistConstraint>(a, b, inA, inB);
      // Bullet's first swing span turns about the frame's third axis, its second about the second.
      c->setLimit(std::fabs(k.swingLimit2) * kDegToRad, std::fabs(k.swingLimit1) * kDegToRad,
                  std::fabs(k.twistLimit) * kDegToRad);
      return c;
    }
  }
  return nullptr;
}

const char* KindName(JointKind k) {
  switch (k) {
    case JointKind::Fixed: return "FixedJoint";
    case JointKind::Hinge: return "HingeJoint";
    case JointKind::ConeTwist: return "ConeTwistJoint";
  }
  return "Joint";
}

}  // namespace

void PhysicsWorld::Impl::DropJoint(JointProxy& j) {
  if (j.constraint) world.removeConstraint(j.constraint.get());
  for (BodyProxy* b : {j.a, j.b})
    if (b) Wake(*b);
  j.constraint.reset();
  j.a = j.b = nullptr;
  j.stale = true;
}

void PhysicsWorld::Impl::DropJointsOf(BodyProxy& b) {
  for (auto& j : joints)
    if (j->constraint && (j->a == &b || j->b == &b)) DropJoint(*j);
}

void PhysicsWorld::Impl::MakeJoint(JointProxy& p) {
  Joint& j = *p.joint;
  Rigidbody* own = j.gameObject().GetComponent<Rigidbody>();
  if (!own) {
    if (p.stale) Log::Error(std::string(KindName(j.kind())) + " on '" + j.gameObject().name() + "' needs a Rigidbody on its object");
    p.stale = false;  // nothing to hold until the joint is enabled again
    return;
  }
  BodyProxy* a = own->proxy_;
  Rigidbody* other = j.connectedBody.get();
  BodyProxy* b = other ? other->proxy_ : nullptr;
  if (!a || !a->inWorld || (other && (!b || !b->inWorld))) return;  // made once both are in
  if (b == a) {
    Log::Error(std::string(KindName(j.kind())) + " on '" + j.gameObject().name() + "' is connected to its own body");
    p.stale = false;
    return;
  }
  btTransform inA = OwnFrame(j);
  if (!j.framed_) {
    // The bodies' poses as they stand: those of their transforms when not yet synced.
    btTransform poseA = a->body->getWorldTransform();
    btTransform poseB = b ? b->body->getWorldTransform() : btTransform::getIdentity();
    btTransform inB = poseB.inverse() * poseA * inA;
    if (!j.autoConfigureConnectedAnchor) {
      Vec3 scale = other ? other->transform().worldScale() : Vec3::One();
      inB.setOrigin(ToBt(Scale(scale, j.connectedAnchor)));
    } else {
      Vec3 scale = other ? other->transform().worldScale() : Vec3::One();
      Vec3 o = FromBt(inB.getOrigin());
      auto Div = [](float v, float s) { return std::fabs(s) > 1e-12f ? v / s : 0.f; };
      j.connectedAnchor = {Div(o.x, scale.x), Div(o.y, scale.y), Div(o.z, scale.z)};
    }
    j.connectedFramePosition_ = FromBt(inB.getOrigin());
    j.connectedFrameRotation_ = FromBt(inB.getRotation());
    j.framed_ = true;
  }
  btTransform inB(ToBt(j.connectedFrameRotation_), ToBt(j.connectedFramePosition_));
  btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
  p.constraint = MakeConstraint(j, *a->body, bodyB, inA, inB);
  world.addConstraint(p.constraint.get(), !j.enableCollision);
  Wake(*a);
  if (b) Wake(*b);
  p.a = a;
  p.b = b;
  p.stale = false;
  ++stats.jointsMade;
}

void PhysicsWorld::Impl::MakeStaleJoints() {
  for (auto& j : joints)
    if (j->stale) MakeJoint(*j);
}

// ------------------------------------------------------------------------------- membership

void PhysicsWorld::Add(Joint& j) {
  if (j.proxy_) return;
  auto p = std::make_unique<JointProxy>();
  p->joint = &j;
  j.proxy_ = p.get();
  impl_->joints.push_back(std::move(p));
  SyncTransforms();  // a first frame holds the poses as they stand now
}

void PhysicsWorld::Remove(Joint& j) {
  JointProxy* p = j.proxy_;
  if (!p) return;
  impl_->DropJoint(*p);
  j.proxy_ = nullptr;
  std::erase_if(impl_->joints, [p](const std::unique_ptr<JointProxy>& q) { return q.get() == p; });
}

void PhysicsWorld::Reconnect(Joint& j) {
  if (!j.proxy_) return;
  impl_->DropJoint(*j.proxy_);
  SyncTransforms();  // poses moved by game code just before count
}

void PhysicsWorld::Remake(Joint& j) {
  if (!j.proxy_) return;
  impl_->DropJoint(*j.proxy_);
  dirty_ = true;
}

}  // namespace engine
