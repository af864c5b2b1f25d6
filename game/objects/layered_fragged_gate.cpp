/*
 * Gives one trigger two separate uses: bullets wear down the gate's health and layers, while the
 * player collects the reward and makes the gate sink. BeforeFirstFrame brings the layer count into
 * range, fills the health and picks the front wall, and Hit relies on all three. Walls are
 * numbered from 0 at the back, so the front index counts down as they shatter. Rewards go out on
 * an event that the gates of one engine share.
 */
#include "game/objects/layered_fragged_gate.h"

#include <algorithm>

#include "engine/media/renderer.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/per_engine.h"
#include "engine/runtime/time.h"

namespace {
struct GateEvents {
  engine::Event<int> giveReward;
};
}  // namespace

engine::Event<int>& LayeredFraggedGate::OnGiveReward() { return engine::PerEngine<GateEvents>().giveReward; }

// Answers null for an index outside the list, so callers test the result and skip missing walls
// and empty slots alike.
FraggedObject* LayeredFraggedGate::Wall(int i) const {
  if (i < 0 || i >= static_cast<int>(backToFrontSortedObjects.size())) return nullptr;
  return backToFrontSortedObjects[i].get();
}

void LayeredFraggedGate::BeforeFirstFrame() {
  int walls = static_cast<int>(backToFrontSortedObjects.size());
  if (numberOfLayers < 2 || numberOfLayers > walls) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow. With 1 wall and 5 layers the count becomes 2, and Wall(1) then answers null.
    int fixed = std::clamp(numberOfLayers, 2, std::max(walls, 2));
    engine::Log::Error("LayeredFraggedGate '" + gameObject().name() + "': numberOfLayers " +
                       std::to_string(numberOfLayers) + " is outside 2.." + std::to_string(walls) +
                       " (the number of walls); using " + std::to_string(fixed));
    numberOfLayers = fixed;
  }
  health = totalHealth;
  currentFrontWallId = numberOfLayers - 1;
  UpdateWallAndHP();
  if (rewardDispay) rewardDispay->SetText(RewardText());
  for (int i = 0; i < walls; ++i) {
    FraggedObject* w = Wall(i);
    if (!w) continue;
    if (i < static_cast<int>(colorOrderBackToFront.size()) && colorOrderBackToFront[i])
      for (engine::Renderer* r : w->gameObject().GetComponentsInChildren<engine::Renderer>(true))
        r->SetMaterial(colorOrderBackToFront[i]);
    // Walls beyond the layer count are hidden: of 7 walls with 5 layers, 0 to 4 stay visible.
    w->gameObject().SetActive(i < numberOfLayers);
  }
}

void LayeredFraggedGate::UpdateWallAndHP() {
  if (!healthDisplay) return;
  if (FraggedObject* w = Wall(currentFrontWallId)) {
    engine::Transform& wt = w->transform();
    healthDisplay->transform().SetLocalPosition(wt.localPosition() + wt.InverseTransformVector(localOffsetFromLastWall));
  }
  healthDisplay->SetText(health >= 1 ? std::to_string(health) : RewardText());
}

void LayeredFraggedGate::Hit(engine::Vec3 point) {
  // Keeps health from going below 0. Later bullets change nothing here, though OnTriggerContact
  // still destroys them.
  if (health <= 0) return;
  --health;
  UpdateWallAndHP();
  engine::Engine::Current().trace().Emit("gate_hit", [&](nlohmann::json& j) {
    j["gate"] = gameObject().name();
    j["health"] = health;
  });
  // Integer division, with the remainder falling to the front wall. 10 hit points and 5 layers
  // give 2 per layer, so walls 4, 3, 2 and 1 shatter at health 6, 4, 2 and 0, the first after four
  // hits and the others after two each.
  int perLayer = totalHealth / (numberOfLayers - 1);
  if (health > (currentFrontWallId - 1) * perLayer) return;
  if (FraggedObject* w = Wall(currentFrontWallId)) {
    // Shattering comes first, so the push reaches fragments that are already active.
    w->FragObject();
    w->Explode(explodeForce, point);
  }
  --currentFrontWallId;
  if (currentFrontWallId < 0) return;
  if (currentFrontWallId == 1 && health <= 0) currentFrontWallId = 0;
  // Needed a second time because the front wall has changed and the label has to move to the new
  // one.
  UpdateWallAndHP();
}

void LayeredFraggedGate::OnTriggerContact(engine::Collider& other) {
  engine::GameObject& o = other.gameObject();
  if (o.CompareTag(bulletTag)) {
    // The contact point is taken from the bullet's collider before the bullet is destroyed.
    Hit(other.ClosestPointOnBounds(transform().position()));
    engine::Destroy(&o);
    return;
  }
  if (rewardGiven || !o.CompareTag(playerTag)) return;
  // Set before the event and the routine, so another contact can neither pay the reward twice nor
  // start a second descent.
  rewardGiven = true;
  engine::Engine::Current().trace().Emit("reward", [&](nlohmann::json& j) {
    j["gate"] = gameObject().name();
    j["reward"] = reward;
  });
  engine::Event<int>& ev = OnGiveReward();
  if (!ev.empty()) ev.Raise(reward);
  StartRoutine(MoveWallDown());
}

engine::Routine LayeredFraggedGate::MoveWallDown() {
  engine::Transform& t = transform();
  engine::Vec3 start = t.position();
  engine::Vec3 end = start + engine::Vec3{0, -SINK_DEPTH, 0};
  float k = 0;
  t.SetPosition(start);
  for (;;) {
    co_await engine::NextFrame{};
    // k is the share of the way down, so moveDownSpeed counts whole descents per second: at 10, a
    // 0.02 second frame adds 0.2 and the gate is down in about a tenth of a second. The speed has
    // to be above 0, or k never reaches 1 and the routine never ends.
    k += engine::Time::deltaTime() * moveDownSpeed;
    if (k >= 1) break;
    t.SetPosition(start + (end - start) * k);
  }
  // The loop leaves without placing the gate, so the exact end position is set here and a long
  // last frame cannot overshoot it.
  t.SetPosition(end);
}

ENGINE_COMPONENT(LayeredFraggedGate) {
  t.Field("backToFrontSortedObjects", &LayeredFraggedGate::backToFrontSortedObjects)
      .Field("totalHealth", &LayeredFraggedGate::totalHealth)
      .Field("reward", &LayeredFraggedGate::reward)
      .Field("numberOfLayers", &LayeredFraggedGate::numberOfLayers)
      .Field("colorOrderBackToFront", &LayeredFraggedGate::colorOrderBackToFront)
      .Field("healthDisplay", &LayeredFraggedGate::healthDisplay)
      .Field("rewardDispay", &LayeredFraggedGate::rewardDispay)
      .Field("localOffsetFromLastWall", &LayeredFraggedGate::localOffsetFromLastWall)
      .Field("explodeForce", &LayeredFraggedGate::explodeForce)
      .Field("moveDownSpeed", &LayeredFraggedGate::moveDownSpeed)
      .Field("bulletTag", &LayeredFraggedGate::bulletTag)
      .Field("playerTag", &LayeredFraggedGate::playerTag);
}
