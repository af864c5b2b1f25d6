// Pickups and the small level behaviours through the engine: items collected by hand or by
// a collector's trigger, the sign's viewer moved and turned, keys through the input service.
#include <gtest/gtest.h>

#include <climits>

#include "engine/input/input.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/opacity_group.h"
#include "engine/ui/text3d.h"
#include "game/objects/pickup_item.h"
#include "game/objects/proximity_activate.h"
#include "tests/game/objects/objects_fixture.h"

namespace {

using engine::Quat;
using engine::Vec3;
using nlohmann::json;

// The sign follows count > 0, so 0 reads as "-0". INT_MIN has no positive counterpart in an int,
// yet its digits must still come out whole.
TEST(PickupItemText, OnlyAPositiveCountReadsAsAGain) {
  struct Case {
    int count;
    const char* text;
  } cases[] = {{3, "+3"}, {-2, "-2"}, {0, "-0"}, {1, "+1"}, {INT_MIN, "-2147483648"}};
  for (const Case& c : cases) EXPECT_EQ(PickupItem::CountText(c.count), c.text) << c.count;
}

class Pickup : public ObjectsTest {
 protected:
  void BuildItem(json settings) {
    settings["countDisplay"] = "@label";
    settings["rotateParent"] = "@spin";
    Build(json::array({{{"name", "Coin"},
                        {"position", {1, 2, 3}},
                        {"components", {{{"type", "PickupItem"}, {"settings", settings}},
                                        {{"type", "SphereCollider"}, {"settings", {{"isTrigger", true}}}}}},
                        {"children", {{{"id", "spin"}, {"name", "Spin"}},
                                      {{"id", "label"}, {"name", "Label"}, {"components", {{{"type", "Text3D"}}}}}}}}}));
    Frame();
    item_ = Get<PickupItem>("Coin");
  }
  PickupItem* item_ = nullptr;
};

TEST_F(Pickup, SpinsAboutAWorldOrLocalizedAxisUntilPickedUp) {
  BuildItem({{"count", -2}});
  EXPECT_EQ(Get<engine::Text3D>("Label")->text(), "-2");
  // Taken after the set-up frame, so the next frame's turn is measured on its own.
  Quat before = Obj("Spin")->transform().rotation();
  Frame();
  // 5 revolutions per second: 30 degrees in a 1/60 s frame.
  Quat want = Quat::AngleAxis(30, Vec3::Up()) * before;
  Quat got = Obj("Spin")->transform().rotation();
  // A quaternion and its negative mean the same rotation, so the absolute dot product is compared:
  // 1 means equal.
  EXPECT_NEAR(std::fabs(got.x * want.x + got.y * want.y + got.z * want.z + got.w * want.w), 1, 1e-5);
  item_->Pickup();
  Quat held = Obj("Spin")->transform().rotation();
  Frame(5);
  EXPECT_EQ(Obj("Spin")->transform().rotation(), held);

  // Localized: the world axis taken into the spinner's axes, then used as a world axis.
  BuildItem({{"makeAxisLocal", true}, {"rotationAxis", {0, 2, 0}}});
  Obj("Spin")->transform().SetRotation(Quat::AngleAxis(90, {0, 0, 1}));
  before = Obj("Spin")->transform().rotation();
  Frame();
  // The spinner is turned 90 degrees about z, so its inverse takes up (0, 1, 0) to (1, 0, 0). The
  // configured axis has length 2, while the expected one has length 1.
  Vec3 axis = before.Inverse() * Vec3::Up();
  EXPECT_NEAR(item_->rotAxis.x, axis.x, 1e-5);
  EXPECT_NEAR(item_->rotAxis.y, axis.y, 1e-5);
  want = Quat::AngleAxis(30, axis) * before;
  got = Obj("Spin")->transform().rotation();
  EXPECT_NEAR(std::fabs(got.x * want.x + got.y * want.y + got.z * want.z + got.w * want.w), 1, 1e-5);
}

TEST_F(Pickup, CollectedItemSlidesEndsExactlyAtTheEndAndIsRemovedIfAsked) {
  struct Case {
    bool moveOnPickup, destroyOnPickup;
    bool removed;
  } cases[] = {{true, false, false}, {true, true, true}, {false, true, true}, {false, false, false}};
  for (const Case& c : cases) {
    BuildItem({{"moveOnPickup", c.moveOnPickup}, {"destroyOnPickup", c.destroyOnPickup},
               {"move", {0, 3, 0}}, {"moveSpeed", 2.5}});
    // item_ is a bare pointer and must not be used once the coin is removed; this Ref reads as
    // false then.
    engine::Ref<engine::GameObject> coin(Obj("Coin"));
    item_->Pickup();
    item_->Pickup();  // once only
    EXPECT_TRUE(item_->PickedUp());
    // Switched off at once, with no frame in between, so this collider cannot touch a collector
    // again.
    EXPECT_FALSE(coin->GetComponent<engine::SphereCollider>()->enabled());
    Frame(30);  // the slide takes 0.4 s
    EXPECT_EQ(!coin, c.removed) << c.moveOnPickup << c.destroyOnPickup;
    if (coin) {
      // The move is relative: y goes from 2 to 2 + 3 = 5. At speed 2.5 that takes 1 / 2.5 = 0.4 s,
      // or 24 of the 30 frames.
      EXPECT_EQ(coin->transform().position(), c.moveOnPickup ? Vec3(1, 5, 3) : Vec3(1, 2, 3));
    }
  }
}

class Sign : public ObjectsTest {
 protected:
  // The sign at the origin; the viewer 5 units in front of it, looking at it.
  void BuildSign(bool withPanel) {
    json settings = {{"distanceActivator", "@sign"}, {"distance", 8}, {"activator", "@viewer"},
                     {"target", "@sign"}, {"infoIcon", "@icon"}};
    // The panel object exists in both variants; without this reference the sign hides its icon.
    if (withPanel) settings["infoPanel"] = "@panel";
    Build(json::array({{{"id", "sign"}, {"name", "Sign"},
                        {"components", {{{"type", "OpacityGroup"}, {"settings", {{"alpha", 0}}}},
                                        {{"type", "ProximityActivate"}, {"settings", settings}}}},
                        {"children", {{{"id", "icon"}, {"name", "Icon"}},
                                      {{"id", "panel"}, {"name", "Panel"},
                                       {"components", {{{"type", "OpacityGroup"}, {"settings", {{"alpha", 0}}}}}}}}}},
                       {{"id", "viewer"}, {"name", "Viewer"}, {"position", {0, 0, -5}}}}));
    // No frame is run here, unlike in BuildItem: a test can still place and turn the viewer, so
    // that the sign's first check already sees the final pose.
    sign_ = Get<ProximityActivate>("Sign");
  }
  void LookAway(float degrees) {
    // An absolute rotation about y, not a further turn: 0 looks along +z, from z = -5 straight at
    // the sign.
    Obj("Viewer")->transform().SetRotation(Quat::AngleAxis(degrees, Vec3::Up()));
  }
  float Alpha(const char* o) const { return Get<engine::OpacityGroup>(o)->alpha; }
  ProximityActivate* sign_ = nullptr;
};

TEST_F(Sign, ActivatesWithinAboutEighteenDegreesOfTheLineOfSight) {
  // The limit lies between 18 and 18.5 degrees, where the cosine falls from about 0.951 to 0.948;
  // -18.5 checks the other side.
  struct Case {
    float degrees;
    bool near;
  } cases[] = {{0, true}, {18, true}, {18.5f, false}, {-18.5f, false}, {90, false}};
  for (const Case& c : cases) {
    BuildSign(false);
    LookAway(c.degrees);
    Frame();
    EXPECT_EQ(sign_->IsTargetNear(), c.near) << c.degrees;
    EXPECT_EQ(sign_->activeState, c.near) << c.degrees;
  }
  // Out of range: looking straight at it is not enough.
  BuildSign(false);
  Obj("Viewer")->transform().SetPosition({0, 0, -9});
  Frame();
  EXPECT_FALSE(sign_->IsTargetNear());
}

TEST_F(Sign, FadesInOverASecondTurnsToTheViewerAndBack) {
  BuildSign(false);
  // (3, 0, -4) is 5 units from the sign, within its 8, and the look direction set next points back
  // at the sign.
  Obj("Viewer")->transform().SetPosition({3, 0, -4});
  Obj("Viewer")->transform().SetRotation(Quat::LookRotation(Vec3{-3, 0, 4}));
  Frame(30);
  EXPECT_FALSE(Obj("Icon")->activeSelf()) << "no panel, no icon";
  EXPECT_NEAR(Alpha("Sign"), 0.5f, 0.02f);
  Frame(60);
  EXPECT_FLOAT_EQ(Alpha("Sign"), 1);
  // Turning with the fraction frame time each frame: well on its way toward the viewer.
  Vec3 f = Obj("Sign")->transform().forward();
  // The sign starts facing +z and the viewer lies toward (0.6, 0, -0.8), so a negative z means it
  // has turned more than 90 degrees.
  EXPECT_GT(f.x, 0.2f);
  EXPECT_LT(f.z, 0);
  LookAway(180);
  Frame(120);
  EXPECT_FLOAT_EQ(Alpha("Sign"), 0);
  EXPECT_LT(Obj("Sign")->transform().forward().x, f.x) << "turning back to where it stood";
}

TEST_F(Sign, SpaceTogglesTheInfoPanelWhichFollowsTheFade) {
  BuildSign(true);
  Frame();
  EXPECT_TRUE(Obj("Icon")->activeSelf());
  Frame(60);
  EXPECT_FLOAT_EQ(Alpha("Panel"), 0) << "not wanted yet";
  // Held for a single frame, so that the panel is toggled once.
  engine::Input::PressKey(engine::KeyCode::Space);
  Frame();
  engine::Input::ReleaseKey(engine::KeyCode::Space);
  Frame(60);
  EXPECT_NEAR(Alpha("Panel"), 1, 1e-3);
  // Looking away clears the wish: the panel fades out and stays out when the sign returns.
  LookAway(90);
  Frame(60);
  EXPECT_NEAR(Alpha("Panel"), 0, 1e-3);
  // The sign comes back, but without a new key press the panel must stay hidden.
  LookAway(0);
  Frame(60);
  EXPECT_NEAR(Alpha("Panel"), 0, 1e-3);
}

}  // namespace
