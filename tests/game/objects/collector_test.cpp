// The collector and the contact forwarding: items moved into a collector's trigger, the
// scene events heard through code listeners; the impact effect placed from a bullet contact.
#include <gtest/gtest.h>

#include "engine/physics/sphere_collider.h"
#include "game/objects/bullet_trigger_enter.h"
#include "game/objects/impact_spawn.h"
#include "game/objects/on_trigger_pickup_item.h"
#include "game/objects/pickup_item.h"
#include "tests/game/objects/objects_fixture.h"

namespace {

using engine::Vec3;
using nlohmann::json;

// Each test builds a scene with BuildCollector, moves the item in with Enter and then reads heard,
// Effects() and the trace events. The item starts at x = 20, so nothing touches the collector
// until a test asks for it.
class Collector : public ObjectsTest {
 protected:
  // A collector at the origin with `settings`; one item far off, tagged `tag`, carrying a
  // PickupItem (count 3, sliding up when collected) unless `plain`.
  void BuildCollector(json settings, const char* tag = "Coin", bool plain = false) {
    // Effects() counts objects named ImpactEffect, so every scene gets this template as its pickup
    // effect, whatever settings the caller passes.
    settings["pickupParticle"] = "prefabs/impact_effect.json";
    json item = {{"name", "Item"}, {"tag", tag}, {"position", {20, 0, 0}},
                 {"components", {{{"type", "SphereCollider"}, {"settings", {{"radius", 0.3}, {"isTrigger", true}}}}}}};
    if (!plain)
      item["components"].push_back(
          {{"type", "PickupItem"}, {"settings", {{"count", 3}, {"moveOnPickup", true}, {"move", {0, 5, 0}}}}});
    Build(json::array({{{"name", "Collector"},
                        {"components", {{{"type", "SphereCollider"}, {"settings", {{"radius", 1}, {"isTrigger", true}}}},
                                        {{"type", "OnTriggerPickupItem"}, {"settings", settings}}}}},
                       item}));
    auto* c = Get<OnTriggerPickupItem>("Collector");
    // Both events write to one list, so a size of 1 also shows that the other event stayed silent.
    c->OnItemPickup.AddListener([this](int n, engine::GameObject* o) { heard.push_back({"left", n, o}); });
    c->OnItemPickupAndDestroy.AddListener([this](int n) { heard.push_back({"removed", n, nullptr}); });
    Frame();
    // item_ is a Ref and reads as false once the item is destroyed, which the removal checks rely
    // on.
    item_ = Obj("Item");
  }
  void Enter() {
    // x = 0.5 lies inside the collector's radius of 1; the frames after the move let physics
    // notice the contact.
    item_->transform().SetPosition({0.5f, 0, 0});
    Frame(2);
  }
  void Leave() {
    item_->transform().SetPosition({20, 0, 0});
    Frame(2);
  }
  int Effects() const {
    int n = 0;
    for (auto& o : e_->objects())
      if (o->name() == "ImpactEffect" && o->inWorld() && !o->destroyed()) ++n;
    return n;
  }
  struct Heard {
    std::string event;
    int amount;
    engine::GameObject* object;
  };
  std::vector<Heard> heard;
  engine::Ref<engine::GameObject> item_;
};

// The item's own count is 3 and no case sets another amount, so the 5 comes from the collector's
// own default and the 0 from an item without a PickupItem.
TEST_F(Collector, AmountRulesAndWhichEventReportsThem) {
  struct Case {
    const char* name;
    json settings;
    const char* tag;
    bool plain;
    const char* event;  // nullptr: nothing heard
    int amount;
    bool itemPicked, itemRemoved, effect;
  } cases[] = {
      {"own count, left in place", json::object(), "Coin", false, "left", 3, true, false, true},
      {"removed at once although it would slide", {{"destroyOtherOnPickup", true}}, "Coin", false, "removed", 3, true,
       true, true},
      {"every object worth the set amount, its item untouched", {{"ignoreOtherPickupItem", true}}, "Coin", false, "left",
       5, false, false, true},
      {"tag filter turns it away", {{"requireTag", true}, {"itemTag", "Coin"}}, "Untagged", false, nullptr, 0, false,
       false, false},
      {"tag filter lets it in", {{"requireTag", true}, {"itemTag", "Coin"}}, "Coin", false, "left", 3, true, false, true},
      {"no PickupItem: an error and nothing gained", {{"destroyOtherOnPickup", true}}, "Coin", true, "removed", 0, false,
       true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Build() empties the trace but not this list, so without the clear a case would also see what
    // earlier cases heard.
    heard.clear();
    BuildCollector(c.settings, c.tag, c.plain);
    Enter();
    if (!c.event) {
      EXPECT_TRUE(heard.empty());
    } else {
      ASSERT_EQ(heard.size(), 1u);
      EXPECT_EQ(heard[0].event, c.event);
      EXPECT_EQ(heard[0].amount, c.amount);
      // The removed event passes only an amount, so there is an object to compare in the left case
      // alone.
      if (std::string(c.event) == "left") {
        EXPECT_EQ(heard[0].object, Obj("Item"));
      }
    }
    EXPECT_EQ(!item_, c.itemRemoved);
    if (item_ && !c.plain) {
      EXPECT_EQ(item_->GetComponent<PickupItem>()->PickedUp(), c.itemPicked);
    }
    EXPECT_EQ(Effects(), c.effect ? 1 : 0);
    bool missing = false;
    for (auto& ev : Events("log")) missing = missing || ev["message"] == "Item is missing PickupItem!";
    EXPECT_EQ(missing, c.plain);
    if (c.event) {
      ASSERT_EQ(Events("pickup").size(), 1u);
      EXPECT_EQ(Events("pickup")[0]["amount"], c.amount);
    }
  }
}

TEST_F(Collector, AnItemCollectedBeforeGetsTheEffectButNoEvent) {
  BuildCollector(json::object());
  // Collecting switches off the item's first collider only: a second one still touches.
  item_->AddComponent<engine::SphereCollider>()->radius = 0.3f;
  // Collected by hand while still far from the collector, so the later contact meets an item that
  // is already picked up.
  item_->GetComponent<PickupItem>()->Pickup();
  Enter();
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(Effects(), 1);
  EXPECT_TRUE(Events("pickup").empty());
  // The effect goes after two seconds.
  Frame(125);
  // 125 frames of 1/60 s are about 2.08 s, just past the effect's lifetime.
  EXPECT_EQ(Effects(), 0);
}

class Impact : public ObjectsTest {};

// The wall's contacts go through its event to the impact handler bound in the scene.
TEST_F(Impact, EffectAtTheNearestBoundsPointFacingTheWallOrUnturnedInside) {
  // The bullet's radius is 0.2. At x = -1 it spans -1.2 to -0.8, so the point nearest the wall's
  // centre is -0.8. At x = 0.1 it spans -0.1 to 0.3 and contains the centre, so the point is the
  // centre itself and no direction is left to turn by.
  struct Case {
    Vec3 bullet;
    Vec3 where;
    bool turned;
  } cases[] = {{{-1.0f, 0, 0}, {-0.8f, 0, 0}, true}, {{0.1f, 0, 0}, {0, 0, 0}, false}};
  for (const Case& c : cases) {
    Build(R"([
      {"id": "wall", "name": "Wall",
       "components": [
         {"type": "SphereCollider", "settings": {"radius": 1, "isTrigger": true}},
         {"type": "ImpactSpawn", "settings": {"impact": "prefabs/impact_effect.json"}},
         {"type": "BulletTriggerEnter", "settings": {"OnTriggerEntered": [{"target": "@wall", "op": "OnTriggerEntered"}]}}]},
      {"name": "Bullet", "position": [30, 0, 0],
       "components": [{"type": "SphereCollider", "settings": {"radius": 0.2}}]}])");
    Frame();
    // The bullet waits at x = 30, clear of the wall's radius of 1, so the contact begins only with
    // this move.
    Obj("Bullet")->transform().SetPosition(c.bullet);
    Frame(2);
    engine::GameObject* fx = e_->Find("ImpactEffect");
    ASSERT_TRUE(fx) << c.bullet.x;
    Vec3 p = fx->transform().position();
    EXPECT_NEAR(p.x, c.where.x, 1e-4) << c.bullet.x;
    EXPECT_NEAR(p.y, c.where.y, 1e-4);
    if (c.turned) {
      EXPECT_NEAR(fx->transform().forward().x, 1, 1e-4) << "facing from the contact toward the wall";
    } else {
      EXPECT_EQ(fx->transform().rotation(), engine::Quat::Identity());
    }
  }
}

}  // namespace
