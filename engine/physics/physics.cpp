/*
 * Forwards static calls to the current engine's PhysicsWorld, looked up afresh on each call, while
 * layer names and numbers come from the project settings. No state is kept here, so results depend
 * on which engine is current.
 */
#include "engine/physics/physics.h"

#include "engine/physics/physics_world.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/project_settings.h"

namespace engine {

namespace {
PhysicsWorld& World() { return PhysicsWorld::Of(Engine::Current()); }
}  // namespace

bool Physics::Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      QueryTriggers triggers) {
  return World().Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask, QueryTriggers triggers) {
  // The world's cast needs somewhere to put the hit; this one is dropped.
  RaycastHit hit;
  return World().Raycast(origin, direction, hit, maxDistance, mask, triggers);
}

void Physics::RaycastPath(Vec3 origin, Vec3 direction, const RaycastPathSettings& settings, engine::RaycastPath& out) {
  World().RaycastPath(origin, direction, settings, out);
}

std::vector<RaycastHit> Physics::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, LayerMask mask,
                                            QueryTriggers triggers) {
  return World().RaycastAll(origin, direction, maxDistance, mask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vec3 centre, float radius, LayerMask mask, QueryTriggers triggers) {
  return World().OverlapSphere(centre, radius, mask, triggers);
}

bool Physics::queriesHitTriggers() { return World().queriesHitTriggers(); }
void Physics::SetQueriesHitTriggers(bool on) { World().SetQueriesHitTriggers(on); }

int Physics::NameToLayer(const std::string& name) { return ProjectSettings::Get().LayerIndex(name); }
const std::string& Physics::LayerToName(int layer) { return ProjectSettings::Get().LayerName(layer); }

LayerMask Physics::GetMask(std::initializer_list<std::string> names) {
  LayerMask m;
  for (const std::string& n : names) {
    int l = NameToLayer(n);
    // An unknown name gives -1, which must not reach the shift. Layers 0 and 2 add the bits 1 and
    // 4, together 5.
    if (l >= 0) m.value |= 1u << l;
  }
  return m;
}

Vec3 Physics::gravity() { return World().gravity(); }
// The world also wakes its dynamic bodies, or sleeping ones would not respond to the new pull.
void Physics::SetGravity(Vec3 g) { World().SetGravity(g); }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { World().IgnoreLayerCollision(a, b, ignore); }
// Layers outside 0 to 31 never collide, so this answers true for them, though IgnoreLayerCollision
// refuses them with a logged error.
bool Physics::GetIgnoreLayerCollision(int a, int b) { return !World().LayersCollide(a, b); }

void Physics::SyncTransforms() { World().SyncTransforms(); }

}  // namespace engine
