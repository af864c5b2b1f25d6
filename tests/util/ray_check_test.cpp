// Ray checks against a small physics scene: single rays and their offsets, rows of rays
// (none cast, the second hitting), events, debug lines, the sloped forward, and the ray
// settings read from a scene inside a component.
#include <gtest/gtest.h>

#include "../ads/ads_world.h"
#include "engine/media/debug_lines.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/runtime/type_registry.h"
#include "util/more_physx.h"
#include "util/raycheck.h"

// A component that carries ray checks in its settings, as a level object would.
class SlopeProbe : public engine::Component {
 public:
  // Registered below under the name "check", so the scene in SettingsFromAScene can fill both rays
  // through one settings member.
  Raycheck check;
};
ENGINE_COMPONENT(SlopeProbe) { t.Field("check", &SlopeProbe::check); }

namespace {

using json = nlohmann::json;
using engine::RaycastHit;
using engine::Vec3;

// A floor whose top is at y = 0 and a thin post top at y = 1 over x = 1.5.
class Rays : public ::testing::Test {
 protected:
  void SetUp() override {
    // The floor spans -10 to 10 in x and z, and its centre at y = -0.5 with height 1 puts the top
    // at 0. The post stands at z = 15, past the floor's edge, so a ray cast down there meets the
    // post or nothing.
    w.Place({{"objects",
              {{{"name", "Floor"}, {"position", {0, -0.5, 0}}, {"components", {{{"type", "BoxCollider"}, {"settings", {{"size", {20, 1, 20}}}}}}}},
               {{"name", "Post"}, {"position", {1.5, 0.5, 15}}, {"components", {{{"type", "BoxCollider"}, {"settings", {{"size", {0.2, 1, 0.2}}}}}}}}}}});
    w.e.RunFrames(1);
    // Brings the physics scene up to date with the placed transforms, so the first ray of a test
    // meets the boxes where they stand.
    engine::Physics::SyncTransforms();
    // The four handlers write into one list, so a test can check which events fired and in what
    // order.
    check.OnRay1Hit.Add([this](const RaycastHit& h) { heard.push_back("hit1:" + h.transform().gameObject().name()); });
    check.OnRay1Miss.Add([this] { heard.push_back("miss1"); });
    check.OnRay2Hit.Add([this](const RaycastHit& h) { heard.push_back("hit2:" + h.transform().gameObject().name()); });
    check.OnRay2Miss.Add([this] { heard.push_back("miss2"); });
  }
  static RayData Single(float length, Vec3 offset = {}) {
    RayData d;
    d.length = length;
    d.offset = offset;
    // With every layer in the mask, a miss in these tests comes from reach or position, not from
    // filtering.
    d.layerMask = engine::LayerMask::All();
    return d;
  }
  AdsWorld w;
  Raycheck check;
  std::vector<std::string> heard;
  std::vector<RaycastHit> hits;
  const Vec3 down{0, -1, 0};
};

TEST_F(Rays, SingleRayAndItsOffsets) {
  RayData d = Single(5);
  EXPECT_EQ(d.GetRay({1, 2, 3}, Vec3(0, 0, 2)).origin, Vec3(1, 2, 3)) << "no offset: the origin itself";
  EXPECT_EQ(d.GetRay({1, 2, 3}, Vec3(0, 0, 2)).direction, Vec3(0, 0, 1));
  d.offset = {0, 1, 0};
  // An offset of (0, 1, 0) raises the origin from y = 2 to 3 although the ray points down: y is
  // measured upwards, not along the ray.
  EXPECT_EQ(d.GetRay({1, 2, 3}, Vec3(0, -1, 0)).origin, Vec3(1, 3, 3));
  d.offset = {2, 0, 0};
  EXPECT_EQ(d.GetRay({0, 0, 0}, Vec3(0, 0, 5), Vec3(), Vec3(), Vec3(0, 0, 1)).origin, Vec3(0, 0, 2)) << "directions are normalised";
  // 2 · 0.5 · (0, 0, 5) = (0, 0, 5); with the vector brought to length 1 it would be (0, 0, 1).
  EXPECT_EQ(d.GetLerpedOrigin({0, 0, 0}, {0, 0, 5}, {}, {}, 0.5f), Vec3(0, 0, 5)) << "not normalised when lerped";
  // t = 3 counts as 1, so the origin moves by 2 and not by 6.
  EXPECT_EQ(d.GetLerpedOrigin({0, 0, 0}, {1, 0, 0}, {}, {}, 3), Vec3(2, 0, 0)) << "t clamped";

  check.ray1data = Single(5, {0, 1, 0});
  ASSERT_TRUE(check.Ray1Hit({0, 1, 0}, down, hits));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].distance, 2, 1e-4) << "starts one unit above the given origin";
  // From y = 1 a ray of length 0.5 ends at y = 0.5, above the floor. The list still holds the
  // earlier floor hit, so one record with an empty collider shows that a call replaces the list.
  check.ray2data = Single(0.5f);
  EXPECT_FALSE(check.Ray2Hit({0, 1, 0}, down, hits));
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider, nullptr) << "an empty record on a miss";
  EXPECT_EQ(heard, (std::vector<std::string>{"hit1:Floor", "miss2"}));
}

TEST_F(Rays, RowsOfRays) {
  RayData row = Single(1.5f, {3, 0, 0});
  row.isMultiRay = true;
  row.debugRay = true;
  row.debugRayLifetime = 1;
  row.multiRaySteps = 0;
  check.ray1data = row;
  // Four leftover records, to show that a row without rays still empties the list.
  hits.resize(4);
  // The line counter is shared state, so the test compares with the count taken here rather than
  // with zero.
  long drawn = engine::DebugLines::Get().added();
  EXPECT_FALSE(check.Ray1Hit({0, 1.2f, 15}, down, hits));
  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(engine::DebugLines::Get().added(), drawn) << "nothing cast";

  // The offset of 3 is split into steps + 1 = 4 parts and the rays stand at the inner divisions: 3
  // · 1/4, 3 · 2/4 and 3 · 3/4. The post covers x from 1.4 to 1.6, so the second ray hits.
  check.ray1data.multiRaySteps = 3;  // at x = 0.75, 1.5 and 2.25; only the post is in reach
  ASSERT_TRUE(check.Ray1Hit({0, 1.2f, 15}, down, hits));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider, nullptr);
  ASSERT_NE(hits[1].collider, nullptr);
  EXPECT_NEAR(hits[1].point.x, 1.5f, 1e-4);
  EXPECT_EQ(hits[2].collider, nullptr) << "not cast after the hit";
  EXPECT_EQ(engine::DebugLines::Get().added(), drawn + 2) << "two rays cast, two lines";
  // Events come once per call, not per ray: the first ray's miss inside the hitting row leaves no
  // entry, while the row without rays counted as a miss.
  EXPECT_EQ(heard, (std::vector<std::string>{"miss1", "hit1:Post"}));

  check.ray1data.multiRaySteps = -2;
  EXPECT_FALSE(check.Ray1Hit({0, 1.2f, 15}, down, hits)) << "a negative count casts nothing";
  EXPECT_TRUE(hits.empty());
}

TEST_F(Rays, SlopedForward) {
  engine::GameObject* body = w.e.CreateObject("Body");
  body->transform().SetPosition({0, 1, 0});
  // Turns the body to face +x while the probes lie along z, so a direction taken from the hits
  // differs from the body's own forward.
  body->transform().SetRotation(engine::Quat::Euler({0, 90, 0}));
  check.ray1data = Single(3);
  check.ray2data = Single(3, {0, 0, 2});  // the second probe ahead of the first
  // Ray 1 meets the floor at (0, 0, 0) and ray 2 at (0, 0, 2); the unit vector from the first hit
  // to the second is (0, 0, 1).
  Vec3 f = MorePhysx::GetSlopedForward(check, body->transform());
  EXPECT_NEAR(f.x, 0, 1e-5);
  EXPECT_NEAR(f.y, 0, 1e-5);
  EXPECT_NEAR(f.z, 1, 1e-5);

  check.ray2data.offset = {0, 0, 30};  // off the floor
  f = MorePhysx::GetSlopedForward(check, body->transform());
  EXPECT_NEAR(f.x, body->transform().forward().x, 1e-5) << "a missing probe: the transform's forward";
  check.ray1data.length = 0.5f;
  // The two calls above have already added events, so the list is cleared to show this call's
  // alone.
  heard.clear();
  f = MorePhysx::GetSlopedForward(check, body->transform());
  EXPECT_NEAR(f.x, 1, 1e-5);
  EXPECT_EQ(heard, std::vector<std::string>{"miss1"}) << "ray 2 is not cast after ray 1 missed";
}

TEST_F(Rays, SettingsFromAScene) {
  // The id "p" lets originTransform point back at the probe itself as "@p".
  w.Place({{"objects", {{{"id", "p"}, {"name", "Probe"}, {"components", {{{"type", "SlopeProbe"}, {"settings", {{"check",
      {{"ray1data", {{"offset", {0, 1, 0}}, {"length", 4}, {"layerMask", {"Default"}}, {"isMultiRay", true}, {"multiRaySteps", 2},
                     {"debugRay", true}, {"debugRayColor", {1, 0, 0}}, {"debugRayLifetime", 0.5}, {"originTransform", "@p"}}},
       {"ray2data", {{"length", 2}}}}}}}}}}}}}});
  auto* probe = w.e.Find("Probe")->GetComponent<SlopeProbe>();
  const RayData& r1 = probe->check.ray1data;
  EXPECT_EQ(r1.offset, Vec3(0, 1, 0));
  EXPECT_EQ(r1.length, 4);
  EXPECT_EQ(r1.layerMask.value, 1u);
  EXPECT_TRUE(r1.isMultiRay && r1.debugRay);
  EXPECT_EQ(r1.multiRaySteps, 2);
  // Three numbers in the scene give a colour with alpha 1.
  EXPECT_EQ(r1.debugRayColor, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(r1.originTransform(), &probe->transform());
  EXPECT_EQ(probe->check.ray2data.length, 2);

  // Written back: every member of both rays, the origin by id.
  engine::EncodeContext ctx;
  ctx.idOf = [](const engine::GameObject* o) { return o->name() == "Probe" ? "p" : ""; };
  json back;
  std::string werr;
  ASSERT_TRUE(engine::EncodeSettings(*probe, back, ctx, werr)) << werr;
  std::vector<std::string> members;
  for (const auto& [key, value] : back["check"]["ray1data"].items()) members.push_back(key);
  // Nine is the number of members the scene sets on ray1data; registering another one for RayData
  // changes this count.
  EXPECT_EQ(members.size(), 9u) << back.dump();
  EXPECT_EQ(back["check"]["ray1data"]["originTransform"], "@p");
  EXPECT_EQ(back["check"]["ray1data"]["multiRaySteps"], 2);
  EXPECT_EQ(back["check"]["ray2data"]["length"], 2);
  // The scene did not set this member, yet it is written: defaults are encoded too.
  EXPECT_FALSE(back["check"]["ray2data"]["isMultiRay"]);

  engine::SceneLoader::Result r;
  std::string err;
  // A misspelt key must stop the load, and the error must name both the key and the member it sits
  // in.
  json bad = {{"objects", {{{"name", "Bad"}, {"components", {{{"type", "SlopeProbe"}, {"settings", {{"check", {{"ray1data", {{"lenght", 4}}}}}}}}}}}}}};
  EXPECT_FALSE(engine::SceneLoader::BuildSceneJson("bad.json", bad, r, err));
  EXPECT_NE(err.find("member 'ray1data': unknown member 'lenght'"), std::string::npos) << err;
}

}  // namespace
