/*
 * Switches a wall between its whole objects and its fragments by activating one group and hiding
 * the other. Fragment positions are recorded by index before the first frame, and UnfragObject
 * puts them back from that list. Explode only pushes and does not switch anything, so a caller
 * shatters the wall first.
 */
#include "game/objects/fragged_object.h"

#include "engine/physics/rigidbody.h"
#include "engine/runtime/engine.h"

void FraggedObject::BeforeFirstFrame() {
  fraggedOriginalPositions.clear();
  // An empty slot gets an entry too, so index i means the same fragment in both lists.
  for (auto& f : fraggedObjects) fraggedOriginalPositions.push_back(f ? f->transform().position() : engine::Vec3{});
  // Starting shattered is a look, not a shattering: nothing is traced for it.
  if (startFragged)
    SetFragged(false);
  else
    UnfragObject();
}

void FraggedObject::FragObject() { SetFragged(true); }

void FraggedObject::SetFragged(bool announce) {
  for (auto& o : nonFraggedObjects)
    if (o) o->SetActive(false);
  for (auto& f : fraggedObjects)
    if (f) f->SetActive(true);
  // Only the step from whole to shattered is traced; calling FragObject on a shattered wall adds
  // no event.
  if (announce && !fragged_)
    engine::Engine::Current().trace().Emit("shatter", [&](nlohmann::json& j) { j["wall"] = gameObject().name(); });
  fragged_ = true;
}

void FraggedObject::UnfragObject() {
  for (auto& o : nonFraggedObjects)
    if (o) o->SetActive(true);
  for (size_t i = 0; i < fraggedObjects.size(); ++i) {
    auto& f = fraggedObjects[i];
    if (!f) continue;
    // A fragment with no recorded position stays where it is but is still hidden.
    if (i < fraggedOriginalPositions.size()) f->transform().SetPosition(fraggedOriginalPositions[i]);
    f->SetActive(false);
  }
  fragged_ = false;
}

void FraggedObject::Explode(float force, engine::Vec3 point) {
  engine::Vec3 centre = transform().position();
  for (auto& f : fraggedObjects) {
    if (!f) continue;
    auto* rb = f->GetComponent<engine::Rigidbody>();
    if (!rb) continue;
    // Normalizing drops the distance: fragments 1 and 3 units to the right of the centre both get
    // the full force along (1, 0, 0). Applied at the given point and not at the fragment's own
    // centre, it can also set the fragment spinning.
    engine::Vec3 dir = (f->transform().position() - centre).Normalized();
    rb->AddForceAtPosition(dir * force, point, engine::ForceMode::Force);
  }
}

ENGINE_COMPONENT(FraggedObject) {
  t.Field("startFragged", &FraggedObject::startFragged)
      .Field("nonFraggedObjects", &FraggedObject::nonFraggedObjects)
      .Field("fraggedObjects", &FraggedObject::fraggedObjects)
      .Op("FragObject", &FraggedObject::FragObject)
      .Op("UnfragObject", &FraggedObject::UnfragObject);
}
