#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the
// parent/children links. World values are computed from the chain of parents on demand and
// kept: every pose or parent change stamps the transform with the next value of a global
// change count, and a kept world pose stays good while the newest stamp along the chain of
// parents is the one it was computed at (a walk up the parents, no arithmetic, itself kept
// while the change count stays the same). The kept values are the same floats a fresh
// computation gives, so results do not depend on it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(i); }
  // Depth-first search by name among descendants ("a/b" paths allowed).
  Transform* Find(const std::string& path) const;

  // Keeps the world pose unless keepWorld is false.
  void SetParent(Transform* parent, bool keepWorld = true);

  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) { localPosition_ = p; Changed(); }
  void SetLocalRotation(Quat q) { localRotation_ = q.Normalized(); Changed(); }
  void SetLocalScale(Vec3 s) { localScale_ = s; Changed(); }

  // The world pose in one piece.
  struct WorldPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale{1, 1, 1};
  };
  const WorldPose& worldPose() const;
  Vec3 position() const { return worldPose().position; }
  Quat rotation() const { return worldPose().rotation; }
  Vec3 worldScale() const { return worldPose().scale; }
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetPositionAndRotation(Vec3 p, Quat q) { SetPosition(p); SetRotation(q); }
  void LookAt(Vec3 worldPoint, Vec3 up = Vec3::Up());

  Vec3 forward() const { return rotation() * Vec3::Forward(); }
  Vec3 up() const { return rotation() * Vec3::Up(); }
  Vec3 right() const { return rotation() * Vec3::Right(); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  // World direction into local axes: rotation only, length kept.
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }
  // Vectors follow rotation and scale but not position (offsets, not points).
  Vec3 TransformVector(Vec3 local) const;
  Vec3 InverseTransformVector(Vec3 world) const;
  // Turns the object about its own position by `degrees` around `axis` taken in world space.
  void RotateAroundWorldAxis(Vec3 axis, float degrees);

  // Grows with every change of any transform's pose or parent (and of an object's layer),
  // so that caches of world poses can tell cheaply whether anything moved.
  static uint64_t changeCount() { return changes_; }
  // The change count when this transform's own pose or parent (or its object's layer) last
  // changed, and the latest of those along the chain of parents: the world pose is unchanged
  // while it stays the same.
  uint64_t changedAt() const { return changedAt_; }
  // Kept until anything changes anywhere: passes over many transforms between changes (the
  // physics step, the world poses) then walk each chain once, siblings sharing their parent's.
  uint64_t chainChangedAt() const {
    if (!parent_) return changedAt_;  // a root's chain is itself
    if (chain_.checkedAt == changes_) return chain_.at;
    return ChainChangedAtNow();
  }

 private:
  inline static uint64_t changes_ = 0;
  void Changed() { changedAt_ = ++changes_; }
  uint64_t ChainChangedAtNow() const;
  uint64_t changedAt_ = 0;
  struct ChainStamp {
    uint64_t at = 0;
    uint64_t checkedAt = UINT64_MAX;  // changeCount() when `at` was worked out
  };
  mutable ChainStamp chain_;
  struct WorldCache {
    WorldPose pose;
    uint64_t at = 0;
    const Transform* parent = nullptr;  // the parent it was computed under
    bool valid = false;
  };
  mutable WorldCache world_;
  friend class GameObject;
  friend class Engine;
  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
};

}  // namespace engine
