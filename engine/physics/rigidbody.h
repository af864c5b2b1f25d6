#pragma once
// A simulated body. Dynamic bodies are moved by the world and write their pose back to
// their transform after each physics step; kinematic bodies follow their transform and
// push dynamic ones. The body's colliders are the non-trigger colliders of its object and
// of descendants that have no body of their own. The centre of mass is the object's position.
//
// Forces (ForceMode::Force / Acceleration) are gathered and act during the next physics step
// only: velocity change = force x step / mass. Impulses (Impulse / VelocityChange) change the
// velocity at once. Nothing acts on a kinematic body.
#include "engine/runtime/component.h"
#include "engine/runtime/math.h"

namespace engine {

class PhysicsWorld;
struct BodyProxy;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public Component {
 public:
  // ---- settings (read when the body joins the world; use the setters at run time, which
  // take effect at the next update, or at once when the body's motion is next used)
  float mass = 1;
  float drag = 0;
  float angularDrag = 0.05f;
  bool isKinematic = false;
  bool useGravity = true;
  // At rest means slower than both of these (metres and radians per second; Bullet's own
  // defaults). Limbs that keep twitching about their joints may be given a higher turn rate,
  // so that a fallen body stops costing steps once it has all but settled.
  float sleepVelocity = 0.8f;
  float sleepAngularVelocity = 1.f;

  void SetKinematic(bool on);
  void SetMass(float m);
  void SetUseGravity(bool on);

  // A kinematic body reports no velocity; one switched to dynamic starts at rest.
  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(Vec3 w);
  Vec3 position() const;         // centre of mass in world space
  Quat rotation() const;

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // Linear push plus the turn of `force` acting at world point `point`.
  void AddForceAtPosition(Vec3 force, Vec3 point, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // Explosion push: along the line from `explosionPosition` (lowered by `upwardsModifier`
  // for the direction only) to the body; strength `explosionForce` falling off linearly with
  // the body's distance from `explosionPosition`, zero at and beyond `explosionRadius`.
  void AddExplosionForce(float explosionForce, Vec3 explosionPosition, float explosionRadius,
                         float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

  // A dynamic body left at rest sleeps until something moves it (see PhysicsWorld); false for
  // kinematic bodies and bodies out of the world.
  bool IsSleeping() const;

  // Moves a body (kinematic or not) to a pose at once.
  void MovePosition(Vec3 p);
  void MoveRotation(Quat q);

  void OnEnable() override;
  void OnDisable() override;
  ~Rigidbody() override;

 private:
  friend class PhysicsWorld;
  // The world's record with pending setting changes applied, or nullptr out of the world.
  BodyProxy* Live() const;
  BodyProxy* proxy_ = nullptr;  // the world's record while the body is in the world
  long physicsOrder_ = 0;
  Vec3 velocity_, angularVelocity_;  // kept while the body is out of the world
};

}  // namespace engine
