#pragma once
// Static facade over the running engine's PhysicsWorld: queries, layers, gravity and the
// layer collision matrix.
//
// Queries see colliders that are enabled on active objects. A ray is normalised by the
// cast; a ray that starts inside a shape does not report that shape. Whether triggers are
// reported follows `queriesHitTriggers` (the "queriesHitTriggers" key of the "physics"
// section of assets/project.json, default true) unless a query says otherwise. The layer
// collision matrix affects contacts and trigger contacts, never queries.
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/raycast_hit.h"
#include "engine/physics/raycast_path.h"
#include "engine/runtime/math.h"

namespace engine {

class Collider;

class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  static constexpr int kDefaultLayer = 0;
  static constexpr int kIgnoreRaycastLayer = 2;

  // Closest hit along the ray within maxDistance on the layers of `mask`.
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      LayerMask mask = LayerMask::All(), QueryTriggers triggers = QueryTriggers::UseGlobal);
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                      LayerMask mask = LayerMask::All(), QueryTriggers triggers = QueryTriggers::UseGlobal);
  // A ray from `origin` along `direction` that reflects off what it strikes on the settings'
  // bounce layers, each next ray starting at the hit point along the reflection of the last
  // direction, until it strikes something else, strikes nothing, or has bounced maxBounces
  // times (the next hit then ends it). Each ray is the closest-hit Raycast above, so the hits
  // are those of casting and reflecting ray by ray; `out` keeps its storage between calls.
  static void RaycastPath(Vec3 origin, Vec3 direction, const RaycastPathSettings& settings, engine::RaycastPath& out);
  // Every hit along the ray, nearest first (ties in collider creation order).
  static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                            LayerMask mask = LayerMask::All(),
                                            QueryTriggers triggers = QueryTriggers::UseGlobal);
  // Every collider touching or inside the sphere, in collider creation order.
  static std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, LayerMask mask = LayerMask::All(),
                                              QueryTriggers triggers = QueryTriggers::UseGlobal);

  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);

  // Layer index by name from the project settings; -1 when unknown.
  static int NameToLayer(const std::string& name);
  static const std::string& LayerToName(int layer);
  // Mask of the named layers; unknown names add nothing.
  static LayerMask GetMask(std::initializer_list<std::string> names);

  static Vec3 gravity();
  static void SetGravity(Vec3 g);

  // Layer collision matrix: whether colliders on layers a and b touch (contacts and triggers).
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // Brings every collider up to date with its transform and settings now.
  static void SyncTransforms();
};

}  // namespace engine
