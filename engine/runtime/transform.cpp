/*
 * Computes world poses from local ones and converts world values back into the parent's space.
 * Setters store only local values and stamp the change; worldPose() compares the newest stamp
 * along the parent chain with the one it cached and recomputes if they differ. Reparenting updates
 * both sides of the link, then rebuilds the local pose if the world pose is to be kept.
 */
#include "engine/runtime/transform.h"

#include <algorithm>
#include <string>

#include "engine/runtime/game_object.h"

namespace engine {

// Own stamp 5 under a parent chain stamped 9 gives 9, so a moved ancestor also outdates this
// transform's cached pose.
uint64_t Transform::ChainChangedAtNow() const {
  uint64_t at = changedAt_;
  if (parent_) at = std::max(at, parent_->chainChangedAt());
  chain_ = {at, changes_};
  return at;
}

const Transform::WorldPose& Transform::worldPose() const {
  uint64_t at = chainChangedAt();
  WorldCache& w = world_;
  if (w.valid && w.at == at && w.parent == parent_) return w.pose;
  if (parent_) {
    const WorldPose& p = parent_->worldPose();
    // Scale, then rotate, then move: local x 3 under an unrotated parent at x 10 with scale 2
    // lands at 16.
    w.pose = {p.position + p.rotation * Scale(p.scale, localPosition_), p.rotation * localRotation_,
              Scale(p.scale, localScale_)};
  } else {
    w.pose = {localPosition_, localRotation_, localScale_};
  }
  w.at = at;
  w.parent = parent_;
  w.valid = true;
  return w.pose;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  const WorldPose& w = worldPose();
  return w.position + w.rotation * Scale(w.scale, local);
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const WorldPose& w = worldPose();
  Vec3 d = w.rotation.Inverse() * (world - w.position);
  Vec3 s = w.scale;
  // An axis scaled to 0 has lost its local value, so it yields 0 instead of a division by zero.
  auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
  return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

Vec3 Transform::TransformVector(Vec3 local) const {
  const WorldPose& w = worldPose();
  return w.rotation * Scale(w.scale, local);
}

Vec3 Transform::InverseTransformVector(Vec3 world) const {
  Vec3 d = rotation().Inverse() * world;
  Vec3 s = worldScale();
  auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
  return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

void Transform::RotateAroundWorldAxis(Vec3 axis, float degrees) {
  SetRotation(Quat::AngleAxis(degrees, axis) * rotation());
}

void Transform::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Changed();
}

void Transform::SetRotation(Quat q) {
  localRotation_ = (parent_ ? parent_->rotation().Inverse() * q : q).Normalized();
  Changed();
}

void Transform::LookAt(Vec3 worldPoint, Vec3 up) {
  Vec3 d = worldPoint - position();
  // A target at the object's own position gives no direction, so the rotation stays.
  if (d.SqrLength() > 0) SetRotation(Quat::LookRotation(d, up));
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  for (Transform* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // Read before parent_ changes; afterwards these would give the pose under the new parent.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = worldScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  Changed();
  if (parent_) parent_->children_.push_back(this);
  if (keepWorld) {
    Vec3 ps = parent_ ? parent_->worldScale() : Vec3::One();
    // World scale 6 under parent scale 2 becomes local 3; under parent scale 0 it stays 6.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    SetPosition(wp);
    SetRotation(wr);
  }
  // Runs last, so the owner sees the final links and pose.
  owner_.OnParentChanged();
}

// The part before the first slash must name a direct child; the rest is searched below it. If
// children share that name, the next is tried when one lacks the rest.
Transform* Transform::Find(const std::string& path) const {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->owner_.name() == head) {
      if (slash == std::string::npos) return c;
      if (Transform* t = c->Find(path.substr(slash + 1))) return t;
    }
  }
  // Direct children were checked first, so a nearer match wins over a deeper one in an earlier
  // branch.
  if (slash == std::string::npos)
    for (Transform* c : children_)
      if (Transform* t = c->Find(path)) return t;
  return nullptr;
}

}  // namespace engine
