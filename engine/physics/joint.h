#pragma once
// Base of the joints: holds the body on this object to `connectedBody` (or to a fixed place
// in the world when there is none).
//
// Each joint has a frame on either body: on its own body at `anchor` (in the object's local,
// scaled axes) turned so that its main axis is `axis` and its second one `secondaryAxis`
// (made square to `axis`); on the connected body the same frame as the two bodies stand when
// the joint is first made, stored in that body's local space (`connectedAnchor` receives its
// position unless `autoConfigureConnectedAnchor` is off, in which case `connectedAnchor`
// places it). The frames are worked out again only when the connected body is set: switching
// bodies kinematic or dynamic, or disabling and enabling the joint, keeps them, so a rig
// always returns to the rest pose it was built in.
//
// Joined bodies do not collide with each other unless `enableCollision` is set.
#include "engine/runtime/component.h"
#include "engine/runtime/math.h"
#include "engine/runtime/object.h"

namespace engine {

class Rigidbody;
class PhysicsWorld;
struct JointProxy;

enum class JointKind { Fixed, Hinge, ConeTwist };

class Joint : public Component {
 public:
  // ---- settings (read when the joint is made; use the setters at run time)
  Ref<Rigidbody> connectedBody;
  Vec3 anchor;
  Vec3 axis{1, 0, 0};
  Vec3 secondaryAxis{0, 1, 0};
  bool autoConfigureConnectedAnchor = true;
  Vec3 connectedAnchor;  // in the connected body's local, scaled axes (world space without one)
  bool enableCollision = false;

  // Joins to `body` (nullptr: to the world) with the frames the bodies have now.
  void SetConnectedBody(Rigidbody* body);
  void SetEnableCollision(bool on);

  virtual JointKind kind() const = 0;

  // The frame on the connected body, in its body space (origin and turn); valid once made.
  bool framed() const { return framed_; }
  Vec3 connectedFramePosition() const { return connectedFramePosition_; }
  Quat connectedFrameRotation() const { return connectedFrameRotation_; }

  void OnEnable() override;
  void OnDisable() override;
  ~Joint() override;

 protected:
  // Tells the world the limits changed: the constraint is made again with the stored frames.
  void Touch();

 private:
  friend class PhysicsWorld;
  JointProxy* proxy_ = nullptr;
  bool framed_ = false;
  Vec3 connectedFramePosition_;
  Quat connectedFrameRotation_;
};

}  // namespace engine
