// Locks with real keys and enemies: the key picked up onto a kinematic body standing in for
// the grapple tip and moved into the lock's trigger, enemies killed directly.
#include <gtest/gtest.h>

#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "game/objects/unlockable.h"
#include "game/targets/enemy.h"
#include "game/targets/key.h"
#include "game/targets/ragdoll_controller.h"
#include "tests/game/objects/objects_fixture.h"

namespace {

using engine::Vec3;
using nlohmann::json;

// A common order is BuildLock, PickUpKey, CarryKeyTo, and Kill for the required enemies. The
// lock's trigger is 2 wide around x = 5, so it reaches from x = 4 to 6 and a key at the origin or
// at -5 is outside it.
class Lock : public ObjectsTest {
 protected:
  // The lock at x = 5 sliding up to y = 4, its key at the origin, two enemies far off, and a
  // rig for the ragdoll variant. `enemies` of them are required.
  void BuildLock(bool unlockOnPickup, int enemies) {
    json required = json::array();
    // Both enemies are always in the scene; only the first ones listed here count for the lock.
    for (int i = 0; i < enemies; ++i) required.push_back("@enemy" + std::to_string(i));
    json objects = R"([
      {"id": "tip", "name": "Tip", "position": [0, 0, 0],
       "components": [{"type": "Rigidbody", "settings": {"isKinematic": true, "useGravity": false}}]},
      {"id": "key", "name": "Key", "position": [0, 0, 0],
       "components": [{"type": "Key"}, {"type": "BoxCollider", "settings": {"size": [0.5, 0.5, 0.5]}}]},
      {"id": "end", "name": "End", "position": [5, 4, 0]},
      {"id": "rig", "name": "Rig", "position": [20, 0, 0],
       "components": [{"type": "RagdollController"}],
       "children": [{"name": "Bone", "components": [{"type": "Rigidbody", "settings": {"isKinematic": true}},
                                                    {"type": "BoxCollider"}]}]},
      {"id": "enemy0", "name": "Enemy0", "position": [-30, 0, 0], "components": [{"type": "Enemy"}]},
      {"id": "enemy1", "name": "Enemy1", "position": [-40, 0, 0], "components": [{"type": "Enemy"}]}
    ])"_json;
    objects.push_back({{"name", "Lock"},
                       {"position", {5, 0, 0}},
                       {"components",
                        {{{"type", "BoxCollider"}, {"settings", {{"isTrigger", true}, {"size", {2, 4, 2}}}}},
                         {{"type", "AudioSource"}},
                         {{"type", "Unlockable"},
                          {"settings", {{"requiredKey", "@key"}, {"unlockOnPickup", unlockOnPickup},
                                        {"blockCollider", "@block"}, {"endPosition", "@end"}, {"rc", "@rig"},
                                        {"requiredEnemies", required}}}}}},
                       {"children", {{{"id", "block"}, {"name", "Block"}, {"components", {{{"type", "BoxCollider"}}}}}}}});
    Build(objects);
    Frame();
    lock_ = Get<Unlockable>("Lock");
    // A one-second opening sound: the hiding waits for it.
    lock_->source->clip = engine::AudioClip::Create("open", 1.0f);
  }
  void PickUpKey() { Get<Key>("Key")->Pickup(Get<engine::Rigidbody>("Tip")); }
  void CarryKeyTo(Vec3 p) {
    // The two frames give the lock's trigger time to see the key at its new place.
    Obj("Key")->transform().SetPosition(p);
    Frame(2);
  }
  void Kill(int i) { Get<Enemy>("Enemy" + std::to_string(i))->Kill({}, 1, 1); }
  bool Blocking() const { return Get<engine::BoxCollider>("Block")->enabled(); }
  Unlockable* lock_ = nullptr;
};

TEST_F(Lock, PickupVariantOpensAtTheFirstCheckAfterThePickupAndDropsTheRig) {
  BuildLock(true, 0);
  // With no enemies required, only the missing pickup can keep the lock shut here.
  Frame(5);
  EXPECT_FALSE(lock_->IsUnlocked()) << "the key lies untouched";
  PickUpKey();
  // One frame is enough, with the key still at the origin: this variant needs no contact with the
  // trigger.
  Frame();
  EXPECT_TRUE(lock_->IsUnlocked());
  EXPECT_TRUE(Get<Key>("Key")->IsUsed());
  EXPECT_FALSE(Blocking());
  EXPECT_TRUE(Get<RagdollController>("Rig")->IsRagdoll());
  // 120 frames are 2 s, longer than the one-second sound, so a slide or a hiding would have shown
  // by now.
  Frame(120);
  EXPECT_TRUE(Obj("Lock")->activeSelf()) << "a ragdoll lock stays where it is";
  EXPECT_EQ(Obj("Lock")->transform().position(), (Vec3{5, 0, 0}));
  ASSERT_EQ(Events("unlock").size(), 1u);
  EXPECT_EQ(Events("unlock")[0]["lock"], "Lock");
}

TEST_F(Lock, CarriedKeyOpensOnlyInTheTriggerAndOnlyOnceEnemiesAreDead) {
  struct Case {
    const char* name;
    int enemies;
    bool killFirst;  // kill the enemies before the key arrives
  } cases[] = {{"no enemies", 0, false}, {"enemies dead first", 2, true}, {"last enemy dies later", 2, false}};
  for (const Case& c : cases) {
    BuildLock(false, c.enemies);
    if (c.killFirst)
      for (int i = 0; i < c.enemies; ++i) Kill(i);
    // In the second case the enemies are already dead here, so this also shows that their deaths
    // alone do not open the lock.
    Frame(5);
    EXPECT_FALSE(lock_->IsUnlocked()) << c.name << ": the key lies untouched";
    PickUpKey();
    CarryKeyTo({-5, 0, 0});
    EXPECT_FALSE(lock_->IsUnlocked()) << c.name << ": carried elsewhere";
    CarryKeyTo({5, 0, 0});
    // The key counts as soon as it is in the trigger, even while enemies still stand.
    EXPECT_TRUE(lock_->HasKey()) << c.name;
    if (c.enemies > 0 && !c.killFirst) {
      Kill(0);
      Frame(3);
      EXPECT_FALSE(lock_->IsUnlocked()) << c.name << ": one enemy still stands";
      Kill(1);
      // The key is not brought in again: the last death alone completes the unlocking.
      Frame();
    }
    EXPECT_TRUE(lock_->IsUnlocked()) << c.name;
    EXPECT_FALSE(Blocking()) << c.name;
    // The rig is set here too, but only the pickup variant drops it.
    EXPECT_FALSE(Get<RagdollController>("Rig")->IsRagdoll()) << c.name;
  }
}

TEST_F(Lock, SlidingLockStopsShortOfTheEndAndHidesOnlyAfterItsSound) {
  BuildLock(false, 0);
  PickUpKey();
  CarryKeyTo({5, 0, 0});
  ASSERT_TRUE(lock_->IsUnlocked());
  // The rest of the test measures against this sound, so it ends here if nothing plays.
  ASSERT_TRUE(lock_->source->isPlaying());
  Frame(20);  // the slide takes 0.2 s
  Vec3 p = Obj("Lock")->transform().position();
  EXPECT_GT(p.y, 3.5f);
  EXPECT_LE(p.y, 4.f);
  EXPECT_TRUE(Obj("Lock")->activeSelf()) << "the sound still plays";
  int frames = 0;
  // The limit of 120 keeps the loop from running forever if the sound never ends.
  while (lock_->source->isPlaying() && frames++ < 120) {
    Frame();
    // Asked again after the frame: if the sound ended during it, the lock may already be hidden.
    if (lock_->source->isPlaying()) {
      ASSERT_TRUE(Obj("Lock")->activeSelf()) << "hidden while its sound plays";
    }
  }
  // About 60 frames of sound, less some 20 spent on the slide, leave nearly 40, so 30 is a loose
  // lower limit.
  EXPECT_GT(frames, 30);
  Frame();
  EXPECT_FALSE(Obj("Lock")->activeSelf());
  EXPECT_EQ(Obj("Lock")->transform().position(), p) << "never snapped to the end";
}

TEST_F(Lock, WrongKeyAndEnemiesAloneKeepItShut) {
  BuildLock(false, 1);
  // The one required enemy is dead, so from here on only the key is missing.
  Kill(0);
  Frame(3);
  EXPECT_FALSE(lock_->IsUnlocked()) << "enemies dead, key untouched";
  // Another key carried into the trigger is not this lock's key.
  engine::GameObject* other = e_->CreateObject("OtherKey");
  other->AddComponent<Key>();
  other->AddComponent<engine::BoxCollider>();
  other->transform().SetPosition({5, 0, 0});
  Frame(3);
  EXPECT_FALSE(lock_->HasKey());
  EXPECT_FALSE(lock_->IsUnlocked());
}

}  // namespace
