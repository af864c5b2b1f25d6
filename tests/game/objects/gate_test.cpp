// The layered gate and its fragmenting walls, in small scenes: bullets are tagged objects
// placed inside the gate's trigger, the player a tagged object moved in and out of it.
#include <gtest/gtest.h>

#include "engine/media/renderer.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/text3d.h"
#include "game/objects/coin_wallet.h"
#include "game/objects/fragged_object.h"
#include "game/objects/layered_fragged_gate.h"
#include "tests/game/objects/objects_fixture.h"

namespace {

using engine::Vec3;
using nlohmann::json;

// Wall i stands at x = 4 - i (the front is the last index, nearest the player coming from -x);
// each has one whole piece and two fragments, above and below its centre.
json GateScene(int walls, int layers, int totalHealth, Vec3 wallScale = {1, 1, 1}) {
  json children = json::array();
  json wallRefs = json::array(), mats = json::array();
  for (int i = 0; i < walls; ++i) {
    std::string w = "Wall" + std::to_string(i);
    // Ids end in whole, up and down and serve the @ references; names end in Whole, Up and Down
    // and are what Obj() and Get() look up.
    children.push_back(
        {{"id", w}, {"name", w}, {"position", {4 - i, 0, 0}}, {"scale", {wallScale.x, wallScale.y, wallScale.z}},
         {"components", {{{"type", "FraggedObject"},
                          {"settings", {{"nonFraggedObjects", {"@" + w + "whole"}},
                                        {"fraggedObjects", {"@" + w + "up", "@" + w + "down"}}}}}}},
         {"children",
          {{{"id", w + "whole"}, {"name", w + "Whole"},
            {"components", {{{"type", "MeshRenderer"}, {"settings", {{"shape", "box"}}}}}}},
           {{"id", w + "up"}, {"name", w + "Up"}, {"position", {0, 0.5, 0}},
            {"components", {{{"type", "Rigidbody"}}, {{"type", "BoxCollider"}, {"settings", {{"size", {0.4, 0.4, 0.4}}}}},
                            {{"type", "MeshRenderer"}, {"settings", {{"shape", "box"}}}}}}},
           {{"id", w + "down"}, {"name", w + "Down"}, {"position", {0, -0.5, 0}},
            {"components", {{{"type", "Rigidbody"}}, {{"type", "BoxCollider"}, {"settings", {{"size", {0.4, 0.4, 0.4}}}}},
                            {{"type", "MeshRenderer"}, {"settings", {{"shape", "box"}}}}}}}}}});
    wallRefs.push_back("@" + w);
    // Five materials are reused in turn: wall 5 gets gate_layer_0 again.
    mats.push_back("materials/gate_layer_" + std::to_string(i % 5) + ".json");
  }
  // The labels are children of the gate like the walls, so their local positions can be compared
  // directly.
  children.push_back({{"id", "hp"}, {"name", "HP"}, {"components", {{{"type", "Text3D"}}}}});
  children.push_back({{"id", "rw"}, {"name", "RewardLabel"}, {"components", {{{"type", "Text3D"}}}}});
  // The trigger is 8 wide around x = 10 and so reaches from x = 6 to 14; Shoot() and the player
  // tests pick their positions by it.
  json gate = {{"name", "Gate"},
               {"position", {10, 0, 0}},
               {"components",
                {{{"type", "BoxCollider"}, {"settings", {{"isTrigger", true}, {"size", {8, 4, 4}}}}},
                 {{"type", "LayeredFraggedGate"},
                  {"settings", {{"backToFrontSortedObjects", wallRefs}, {"numberOfLayers", layers},
                                {"totalHealth", totalHealth}, {"colorOrderBackToFront", mats},
                                {"healthDisplay", "@hp"}, {"rewardDispay", "@rw"},
                                {"localOffsetFromLastWall", {-0.6, 2, 0}},
                                {"bulletTag", "Bullet"}, {"playerTag", "Player"}}}}}},
               {"children", children}};
  return json::array({gate});
}

class Gate : public ObjectsTest {
 protected:
  void BuildGate(int walls, int layers, int totalHealth, Vec3 wallScale = {1, 1, 1}) {
    Build(GateScene(walls, layers, totalHealth, wallScale));
    Frame();
    gate_ = Get<LayeredFraggedGate>("Gate");
    // In a helper this ASSERT returns only from BuildGate; the calling test goes on.
    ASSERT_TRUE(gate_);
  }
  // A bullet inside the gate's trigger; the gate sees it at the next physics step.
  engine::Ref<engine::GameObject> Shoot() {
    engine::GameObject* b = e_->CreateObject("Bullet");
    b->SetTag("Bullet");
    // x = 7 is inside the trigger and short of the front wall, which stands at 10 in a five-wall
    // gate.
    b->transform().SetPosition({7, 0, 0});
    b->AddComponent<engine::SphereCollider>()->radius = 0.1f;
    // Held through a Ref because the gate may destroy the bullet during these frames; the result
    // then reads as false.
    engine::Ref<engine::GameObject> ref(b);
    Frame(2);
    return ref;
  }
  engine::GameObject* Player() {
    engine::GameObject* p = e_->CreateObject("PlayerBody");
    p->SetTag("Player");
    p->transform().SetPosition({-20, 0, 0});
    p->AddComponent<engine::SphereCollider>()->radius = 0.3f;
    return p;
  }
  std::string Label() const { return Get<engine::Text3D>("HP")->text(); }
  bool Fragged(int i) const { return Get<FraggedObject>("Wall" + std::to_string(i))->IsFragged(); }
  Vec3 LabelLocal() const { return Obj("HP")->transform().localPosition(); }
  // Belongs to the current engine: the next Build() destroys it, so it is fetched anew by every
  // BuildGate.
  LayeredFraggedGate* gate_ = nullptr;
};

TEST_F(Gate, DefaultsCountDownShatterAtThresholdsAndKeepTheBackWall) {
  BuildGate(5, 5, 10);
  EXPECT_EQ(Label(), "10");
  EXPECT_EQ(Get<engine::Text3D>("RewardLabel")->text(), "+200");
  // Ten hits on one gate, each row the state after one of them. The front wall falls as health
  // reaches 6, 4, 2 and 0, which takes walls 4, 3, 2 and 1 in that order; wall 0 is left.
  struct Step {
    const char* label;
    int front;
    int shatteredUpTo;  // walls with this index or higher are shattered (5: none)
  } steps[] = {{"9", 4, 5}, {"8", 4, 5}, {"7", 4, 5}, {"6", 3, 4}, {"5", 3, 4},
               {"4", 2, 3}, {"3", 2, 3}, {"2", 1, 2}, {"1", 1, 2}, {"+200", 0, 1}};
  int hit = 0;
  for (const Step& s : steps) {
    ++hit;
    EXPECT_FALSE(Shoot()) << "hit " << hit << ": the bullet is removed";
    EXPECT_EQ(Label(), s.label) << "hit " << hit;
    EXPECT_EQ(gate_->currentFrontWallId, s.front) << "hit " << hit;
    for (int w = 0; w < 5; ++w) EXPECT_EQ(Fragged(w), w >= s.shatteredUpTo) << "hit " << hit << " wall " << w;
    // The label stands in front of the front wall (unit scale: the offset as it is).
    Vec3 expected = Obj("Wall" + std::to_string(s.front))->transform().localPosition() + Vec3{-0.6f, 2, 0};
    EXPECT_NEAR(LabelLocal().x, expected.x, 1e-4) << "hit " << hit;
    EXPECT_NEAR(LabelLocal().y, expected.y, 1e-4) << "hit " << hit;
  }
  // Spent: more bullets change nothing but are still removed.
  Shoot();
  EXPECT_EQ(gate_->health, 0);
  EXPECT_EQ(Label(), "+200");
  EXPECT_FALSE(Fragged(0));
  auto hits = Events("gate_hit");
  // Eleven bullets but ten hits: the one fired at a spent gate is not reported.
  ASSERT_EQ(hits.size(), 10u);
  EXPECT_EQ(hits[3]["health"], 6);
  EXPECT_EQ(Events("shatter").size(), 4u);
  EXPECT_EQ(Events("shatter")[0]["wall"], "Wall4");
}

TEST_F(Gate, ThreeLayersOneHitPointShattersTheFrontAndLabelsTheBack) {
  // A single hit takes the front from wall 2 straight to wall 0. Only the wall that was in front
  // shatters; wall 1 is passed over and stays whole.
  BuildGate(3, 3, 1);
  EXPECT_EQ(Label(), "1");
  Shoot();
  EXPECT_TRUE(Fragged(2));
  EXPECT_FALSE(Fragged(1));
  EXPECT_FALSE(Fragged(0));
  EXPECT_EQ(gate_->currentFrontWallId, 0);
  EXPECT_EQ(Label(), "+200");
  EXPECT_NEAR(LabelLocal().x, Obj("Wall0")->transform().localPosition().x - 0.6f, 1e-4);
}

TEST_F(Gate, WallsBeyondTheLayerCountAreInactiveAndColouredInOrder) {
  BuildGate(6, 3, 10);
  // Layers are counted from the back, so indices 0 to 2 stay and the front starts at index 2.
  for (int w = 0; w < 6; ++w) EXPECT_EQ(Obj("Wall" + std::to_string(w))->activeSelf(), w < 3) << w;
  // Every renderer of a wall, the inactive fragments included, wears its layer's colour.
  auto* frag = Obj("Wall1Up")->GetComponent<engine::Renderer>();
  auto* whole = Obj("Wall1Whole")->GetComponent<engine::Renderer>();
  ASSERT_TRUE(frag->sharedMaterial && whole->sharedMaterial);
  EXPECT_EQ(frag->sharedMaterial->path, "materials/gate_layer_1.json");
  EXPECT_EQ(whole->sharedMaterial, frag->sharedMaterial);
  EXPECT_EQ(gate_->currentFrontWallId, 2);
}

TEST_F(Gate, LabelOffsetIsTakenIntoTheFrontWallsScaledAxes) {
  BuildGate(5, 5, 10, {1, 4, 2});
  Vec3 wall = Obj("Wall4")->transform().localPosition();
  EXPECT_NEAR(LabelLocal().x, wall.x - 0.6f, 1e-4);
  // The y offset of 2 is divided by the wall's y scale of 4 and becomes 0.5; x has scale 1 and
  // keeps its -0.6.
  EXPECT_NEAR(LabelLocal().y, wall.y + 2 / 4.f, 1e-4);
}

// A layer count of 1 would divide by zero at the first hit, one above the walls would
// index past them: both are brought into range with an error naming the gate.
TEST_F(Gate, LayerCountOutsideTheWallsIsBroughtIntoRange) {
  // The range runs from 2 to the number of walls: 1 and 0 are raised to 2, and 7 comes down to 5.
  struct Case {
    int layers, expected;
  } cases[] = {{1, 2}, {0, 2}, {7, 5}};
  for (const Case& c : cases) {
    BuildGate(5, c.layers, 10);
    EXPECT_EQ(gate_->numberOfLayers, c.expected) << c.layers;
    ASSERT_FALSE(Events("log").empty());
    EXPECT_NE(Events("log")[0]["message"].get<std::string>().find("'Gate'"), std::string::npos);
    // Ten bullets spend all 10 hit points, so the corrected count has to hold for every hit down
    // to zero.
    for (int i = 0; i < 10; ++i) Shoot();
    EXPECT_EQ(gate_->health, 0);
    EXPECT_FALSE(Fragged(0));
  }
}

TEST_F(Gate, PlayerFirstContactRewardsOnceAndSinksSixUnits) {
  BuildGate(5, 5, 10);
  std::vector<int> rewards;
  LayeredFraggedGate::OnGiveReward().Add([&](int r) { rewards.push_back(r); }, gate_);
  // A hit first, so that the player meets a gate with 9 of its 10 hit points; the bullet itself
  // must give no reward.
  Shoot();
  engine::GameObject* p = Player();
  Frame(2);
  EXPECT_TRUE(rewards.empty());
  p->transform().SetPosition({9, 0, 0});
  Frame(2);
  EXPECT_EQ(rewards, std::vector<int>{200}) << "announced while hit points remain";
  Frame(10);  // 1 / moveDownSpeed = 0.1 s
  EXPECT_EQ(Obj("Gate")->transform().position(), (Vec3{10, -6, 0}));
  // Out and back in: nothing more.
  p->transform().SetPosition({-20, 0, 0});
  Frame(2);
  // The trigger went down with the gate and now spans y = -8 to -4, so the player has to come back
  // at y = -6 to touch it.
  p->transform().SetPosition({10, -6, 0});
  Frame(12);
  EXPECT_EQ(rewards.size(), 1u);
  EXPECT_EQ(Obj("Gate")->transform().position(), (Vec3{10, -6, 0}));
  EXPECT_EQ(Events("reward").size(), 1u);
}

TEST_F(Gate, CoinCounterPutsTheRewardIntoTheStoredTotal) {
  // GateScene returns an array of one; [0] takes the gate out so that the counter can stand beside
  // it.
  Build(json::array({GateScene(5, 5, 10)[0],
                     {{"name", "Coins"},
                      {"components", {{{"type", "Text"}}, {{"type", "CoinCounter"}, {"settings", {{"display", "@coins"}}}}}},
                      {"id", "coins"}}}));
  Frame();
  // Written after the first frame, so the label has to follow the stored value while running and
  // not just read it at the start.
  e_->prefs().SetInt(CoinWallet::COINS, 30);
  Frame();
  EXPECT_EQ(Get<engine::TextLabel>("Coins")->text(), "金币 30");
  engine::GameObject* p = Player();
  p->transform().SetPosition({9, 0, 0});
  Frame(2);
  // No listener is added here: the counter itself takes up the reward, 30 + 200 = 230.
  EXPECT_EQ(e_->prefs().GetInt(CoinWallet::COINS), 230);
  EXPECT_EQ(Get<engine::TextLabel>("Coins")->text(), "金币 230");
  // Setting the 30 directly is not reported; only the reward is.
  ASSERT_EQ(Events("coins").size(), 1u);
  EXPECT_EQ(Events("coins")[0]["total"], 230);
}

class Fragments : public ObjectsTest {};

TEST_F(Fragments, ExplodePushesOutwardAndUnfragReturnsToRecordedPositions) {
  Build(GateScene(1, 2, 10));  // one wall: the gate logs its layer count; the wall is what counts
  Frame();
  auto* wall = Get<FraggedObject>("Wall0");
  ASSERT_EQ(wall->fraggedOriginalPositions.size(), 2u);
  EXPECT_FALSE(Obj("Wall0Up")->activeSelf());
  EXPECT_TRUE(Obj("Wall0Whole")->activeSelf());
  // The fragments start inactive; this swaps them in for the whole piece before Explode pushes
  // them.
  wall->FragObject();
  // The blast centre is the wall's own centre, with the fragments 0.5 above and below it, so one
  // is driven up and the other down.
  wall->Explode(100, Obj("Wall0")->transform().position());
  EXPECT_FALSE(Obj("Wall0Whole")->activeSelf());
  Frame(2);
  Vec3 up = Obj("Wall0Up")->GetComponent<engine::Rigidbody>()->velocity();
  Vec3 down = Obj("Wall0Down")->GetComponent<engine::Rigidbody>()->velocity();
  EXPECT_GT(up.y, 1);   // 100 x 0.02 s = 2 units/s outward, less what gravity took
  EXPECT_LT(down.y, -1);
  Frame(30);
  EXPECT_NE(Obj("Wall0Up")->transform().position(), wall->fraggedOriginalPositions[0]);
  wall->UnfragObject();
  // The recorded positions are world positions, hence position() and not localPosition().
  EXPECT_EQ(Obj("Wall0Up")->transform().position(), wall->fraggedOriginalPositions[0]);
  EXPECT_EQ(Obj("Wall0Down")->transform().position(), wall->fraggedOriginalPositions[1]);
  EXPECT_FALSE(Obj("Wall0Up")->activeSelf());
  EXPECT_TRUE(Obj("Wall0Whole")->activeSelf());
}

}  // namespace
