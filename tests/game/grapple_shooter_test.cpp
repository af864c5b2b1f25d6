// The grapple through the engine as the game meets it: the shipped player rig and walls placed
// in small scenes, fingers injected through the touch package, physics steps by the engine.
// The rig's camera sits 30 units in front of the player, so the screen centre is the player
// and a pixel is kPixel world units.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/input/touch.h"
#include "engine/media/animator.h"
#include "engine/media/line_renderer.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/scene_loader.h"
#include "game/grapple/grapple_shooter.h"
#include "game/level/level_manager.h"

namespace {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using nlohmann::json;

const float kPixel = 2 * 30 * std::tan(30 * 3.14159265f / 180) / 960;
const Vec2 kCentre{270, 480};
// The pull's last step may stop short of the path's end by up to one physics step of travel.
const float kPullStep = 6.5f * 0.02f;

json Wall(const char* kind, Vec3 centre, Vec3 size) {
  return {{"template", std::string("prefabs/") + kind + "_wall.json"},
          {"position", {centre.x, centre.y, centre.z}},
          {"scale", {size.x, size.y, size.z}}};
}

class Grapple : public ::testing::Test {
 protected:
  // The rig at the origin, the finish line at `finishX`, plus `extra` objects.
  void Build(std::vector<json> extra, float finishX = 100, bool withLevelManager = false) {
    engine::EngineConfig c;
    c.assetsRoot = GP_SOURCE_DIR "/assets";
    e_.reset();  // one engine at a time: a test may build several scenes
    e_ = std::make_unique<engine::Engine>(c);
    engine::Log::SetStderr(false);
    e_->trace().AddListener([this](const json& ev) { events_.push_back(ev); });
    json objects = json::array({{{"template", "prefabs/player_rig.json"}, {"id", "rig"}},
                                {{"template", "prefabs/finish_line.json"}, {"position", {finishX, 0, 0}}}});
    if (withLevelManager)
      objects.push_back({{"name", "Levels"},
                         {"components", {{{"type", "LevelManager"}, {"settings", {{"winPanel", "@win"}}}}}},
                         {"children", {{{"id", "win"}, {"name", "WinPanel"}, {"active", false}}}}});
    for (auto& o : extra) objects.push_back(o);
    engine::SceneLoader::Result r;
    std::string err;
    ASSERT_TRUE(engine::SceneLoader::BuildSceneJson("test.json", {{"objects", objects}}, r, err)) << err;
    for (auto& o : r.objects) e_->Adopt(std::move(o));
    e_->ActivateInWorld(r.roots, 1);
    Frame();
    g_ = GrappleShooter::Instance();
    ASSERT_TRUE(g_);
  }

  void Frame(int n = 1) { e_->RunFrames(n); }
  // Finger down at the centre, moved by a world-space offset (in pixels of that size).
  void Aim(Vec2 worldDir, float pixels = 100) {
    engine::Touch::Down(0, kCentre);
    Frame();
    float l = worldDir.Length();
    engine::Touch::Move(0, kCentre + Vec2{worldDir.x / l, worldDir.y / l} * pixels);
    Frame();
  }
  void MoveFinger(Vec2 screen) {
    engine::Touch::Move(0, screen);
    Frame();
  }
  void Release() {
    const engine::Finger* f = engine::Touch::Get().FindFinger(0);
    engine::Touch::Up(0, f ? f->screenPosition : kCentre);
    Frame();
  }
  void Throw(Vec2 dir) {
    Aim(dir);
    Release();
  }
  // Frames until `done` holds, at most `limit` of them.
  template <class F>
  void FramesUntil(F done, int limit = 3000) {
    for (int i = 0; i < limit && !done(); ++i) Frame();
    ASSERT_TRUE(done()) << "not reached within " << limit << " frames";
  }
  // Frames until the running throw has ended.
  void FinishThrow() {
    for (int i = 0; i < 3000 && e_->IsRoutineRunning(g_->throwGrappleRoutine); ++i) Frame();
    ASSERT_FALSE(e_->IsRoutineRunning(g_->throwGrappleRoutine));
  }

  engine::GameObject& Obj(const std::string& name) { return *e_->FindIncludingInactive(name); }
  Vec3 Pos(const std::string& name) { return Obj(name).transform().position(); }
  engine::LineRenderer& Line(const std::string& name) { return *Obj(name).GetComponent<engine::LineRenderer>(); }
  std::vector<std::string> Of(const char* type, const char* field) const {
    std::vector<std::string> out;
    for (auto& ev : events_)
      if (ev["type"] == type) out.push_back(ev[field].get<std::string>());
    return out;
  }
  int TriggerCount(const char* name) {
    int n = 0, hash = engine::Animator::ParameterId(name);
    for (auto& call : Obj("GrappleTip").GetComponent<engine::Animator>()->calls())
      n += call.kind == engine::Animator::Call::Kind::SetTrigger && call.hash == hash;
    return n;
  }

  std::unique_ptr<engine::Engine> e_;
  GrappleShooter* g_ = nullptr;
  std::vector<json> events_;
};

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(Grapple, StraightDragSticksToTheSurfaceAtThePlayersDepth) {
  // The wall stands off the play plane: the stick point still takes the player's z.
  Build({Wall("grapple", {8.5f, 1, 0.6f}, {1, 6, 2})});
  Vec3 launch = Pos("LaunchPoint");
  Aim({1, 0});
  EXPECT_TRUE(g_->lastHit);
  EXPECT_TRUE(g_->points.empty());
  ExpectNear(Pos("GrappleAnchor"), {8, launch.y, 0});
  EXPECT_TRUE(Obj("GrappleAnchor").activeSelf());
  ExpectNear(Obj("GrappleAnchor").transform().forward(), {1, 0, 0});  // facing into the wall
  auto& traj = Line("Trajectory");
  EXPECT_TRUE(traj.enabled());
  ASSERT_EQ(traj.positionCount(), 2);
  ExpectNear(traj.GetPosition(0), launch);
  ExpectNear(traj.GetPosition(1), Pos("GrappleAnchor"));
}

TEST_F(Grapple, DragIntoEmptySpaceEndsAtTheRange) {
  Build({});
  Quat tipTurn = Obj("GrappleTip").transform().rotation();
  Vec3 launch = Pos("LaunchPoint");
  Aim({3, 4});
  EXPECT_FALSE(g_->lastHit);
  EXPECT_FALSE(Obj("GrappleAnchor").activeSelf());
  ExpectNear(Pos("GrappleAnchor"), launch + Vec3{12, 16, 0});
  EXPECT_EQ(Line("Trajectory").positionCount(), 2);
  EXPECT_EQ(Obj("GrappleTip").transform().rotation(), tipTurn) << "no bounce: the tip keeps its turn";
}

// Each finger's update rebuilds the path from the latest finger-down, by finger index.
TEST_F(Grapple, WithTwoFingersTheLaterDownSetsTheStartAndTheLastUpdateDecides) {
  Build({});
  engine::Touch::Down(0, kCentre);
  Frame();
  engine::Touch::Down(1, {100, 100});
  Frame();
  EXPECT_EQ(g_->startScreenPosition, Vec2(100, 100));
  engine::Touch::Move(1, {100, 300});  // straight up from its own start; finger 0 points elsewhere
  Frame();
  ExpectNear(Pos("GrappleAnchor"), Pos("LaunchPoint") + Vec3{0, 20, 0});
}

TEST_F(Grapple, TrapBetweenBounceWallsEndsAfterMaxHits) {
  Build({Wall("bounce", {0, -0.5f, 0}, {6, 1, 2}), Wall("bounce", {0, 4.5f, 0}, {6, 1, 2})});
  Aim({0, 1});
  EXPECT_EQ(g_->hits, GrappleShooter::MAX_HITS);
  ASSERT_EQ(g_->points.size(), 500u);
  EXPECT_TRUE(g_->lastHit) << "the hit after the last bounce sticks, bounce wall or not";
  EXPECT_NEAR(g_->points[0].y, 4, 1e-3);
  EXPECT_NEAR(g_->points[1].y, 0, 1e-3);
  EXPECT_NEAR(Pos("GrappleAnchor").y, 4, 1e-3);  // 501st hit: the ceiling again
  EXPECT_EQ(Line("Trajectory").positionCount(), 502);
  // The tip turns toward the first bounce.
  ExpectNear(Obj("GrappleTip").transform().forward(), {0, 1, 0});
}

TEST_F(Grapple, SmallDragKeepsThePathWhileTheHandFollows) {
  Build({Wall("grapple", {8.5f, 1, 0}, {1, 6, 2})});
  Aim({1, 0});
  Vec3 anchor = Pos("GrappleAnchor");
  auto line = Line("Trajectory").positions;
  // Back to within DIR_BUFFER of where the finger went down: the path stays as it was.
  MoveFinger(kCentre + Vec2{0.05f / kPixel, 0.05f / kPixel});
  EXPECT_TRUE(g_->lastHit);
  EXPECT_EQ(Pos("GrappleAnchor"), anchor);
  EXPECT_EQ(Line("Trajectory").positions, line);
  Vec3 hand = Pos("HandGoal");
  EXPECT_NEAR(hand.x, Pos("Player").x + 0.05f, 1e-3) << "the hand goal follows the finger";
  // The hand goal reaches the character's animator in the IK pass.
  auto* anim = Obj("Character").GetComponent<engine::Animator>();
  ExpectNear(anim->GetIKPosition(engine::LimbGoal::LeftHand), hand);
  EXPECT_EQ(anim->GetIKPositionWeight(engine::LimbGoal::LeftHand), 1);
}

TEST_F(Grapple, ReleaseWithoutAPathFiresAllTriggersAtOnceAndMovesNothing) {
  Build({});
  Vec3 player = Pos("Player");
  engine::Touch::Down(0, kCentre);
  Frame();
  long step = e_->time().physicsStepCount;
  Release();
  EXPECT_EQ(e_->time().physicsStepCount - step, 1) << "within one frame's physics step";
  EXPECT_EQ(TriggerCount("fly"), 1);
  EXPECT_EQ(TriggerCount("grab"), 1);
  EXPECT_EQ(TriggerCount("return"), 1);
  EXPECT_FALSE(e_->IsRoutineRunning(g_->throwGrappleRoutine));
  EXPECT_FALSE(Line("Rope").enabled());
  EXPECT_EQ(Line("Rope").positionCount(), 0);
  EXPECT_EQ(Pos("Player"), player);
  ExpectNear(Pos("GrappleTip"), Pos("LaunchPoint"));
  EXPECT_EQ(Of("sound", "clip"), (std::vector<std::string>{"shoot"}));
  EXPECT_EQ(Of("haptic", "kind"), (std::vector<std::string>{"light"}));
}

// Up-right off a ceiling, down-right off a floor block, then out into nothing.
TEST_F(Grapple, PathThatBouncedTwiceAndHitNothingPullsThroughBothBounces) {
  Build({Wall("bounce", {5.25f, 6.5f, 0}, {2, 1, 2}), Wall("bounce", {11.25f, -0.5f, 0}, {2, 1, 2})});
  Aim({1, 1});
  ASSERT_EQ(g_->points.size(), 2u);
  EXPECT_FALSE(g_->lastHit);
  Vec3 first = g_->points[0], second = g_->points[1];
  Release();
  FinishThrow();
  EXPECT_EQ(Of("sound", "clip"), (std::vector<std::string>{"shoot", "bounce", "hit"}));
  // Finger up, two rope segments, two pull segments.
  EXPECT_EQ(Of("haptic", "kind").size(), 5u);
  ExpectNear(Pos("Player"), second, kPullStep);
  ExpectNear(Pos("GrappleTip"), Pos("LaunchPoint"));
  EXPECT_FALSE(Line("Rope").enabled());
  EXPECT_FALSE(Line("Trajectory").enabled());
  EXPECT_NEAR(first.y, 6, 1e-3);
  EXPECT_NEAR(second.y, 0, 1e-3);
  EXPECT_EQ(TriggerCount("return"), 1);
}

TEST_F(Grapple, RopeAndPullTravelAtTheirSpeeds) {
  Build({Wall("grapple", {10.5f, 1, 0}, {1, 6, 2})});
  Aim({1, 0});
  double start = e_->time().time;
  float length = 10 - Pos("LaunchPoint").x;
  Release();
  FramesUntil([&] { return Of("sound", "clip").size() == 2; });
  double extension = e_->time().time - start;
  EXPECT_NEAR(extension, length / g_->grappleLineSpeed, 0.05);
  FinishThrow();
  EXPECT_NEAR(e_->time().time - start - extension, length / g_->grapplePullSpeed, 0.05);
  EXPECT_NEAR(Pos("Player").x, 10, 1e-3);
}

TEST_F(Grapple, SecondReleaseRestartsTheThrowFromWhereThePlayerIs) {
  Build({Wall("grapple", {12.5f, 1, 0}, {1, 6, 2}), Wall("grapple", {0, 12.5f, 0}, {30, 1, 2})});
  Throw({1, 0});
  e_->RunSeconds(3);  // rope out (2.4 s), pull under way
  Aim({0, 1});        // straight up, to the ceiling
  float midway = Pos("Player").x;
  ASSERT_GT(midway, 1);
  ASSERT_LT(midway, 11);
  Vec3 launch = Pos("LaunchPoint");
  Release();
  EXPECT_NEAR(Pos("Player").x, midway, kPullStep) << "the first throw stopped where it stood";
  FinishThrow();
  ExpectNear(Pos("Player"), {launch.x, 12, 0}, kPullStep);
  EXPECT_EQ(TriggerCount("fly"), 2);
}

// Aiming again during a long pull refills the trajectory with a shorter path, and the pull
// keeps dropping its first point per segment; the pull still goes on to its end.
TEST_F(Grapple, AimingDuringAPullDoesNotCutThePullShort) {
  Build({Wall("bounce", {2, 3.5f, 0}, {2, 1, 2}), Wall("bounce", {5, -0.5f, 0}, {2, 1, 2}),
         Wall("bounce", {7, 3.5f, 0}, {2, 1, 2}), Wall("grapple", {11, -0.5f, 0}, {6, 1, 2})});
  Aim({1, 1.2f});
  size_t bounces = g_->points.size();
  ASSERT_EQ(bounces, 3u);
  ASSERT_TRUE(g_->lastHit);
  Vec3 end = Pos("GrappleAnchor");
  Release();
  FramesUntil([&] { return Of("sound", "clip").size() == 1 + bounces + 1; });  // rope fully out
  Aim({-1, 0});       // a straight path to the left: a two-point trajectory...
  MoveFinger(kCentre);  // ...which stays while the finger rests where it went down
  FinishThrow();
  ExpectNear(Pos("Player"), {end.x, end.y, 0}, kPullStep);
  for (auto& ev : events_) EXPECT_FALSE(ev["type"] == "log" && ev["level"] == "error") << ev.dump();
}

TEST_F(Grapple, PassingTheFinishDuringAPullWinsOnce) {
  Build({Wall("grapple", {10.5f, 1, 0}, {1, 6, 2})}, 5, true);
  Throw({1, 0});
  FinishThrow();
  EXPECT_NEAR(Pos("Player").x, 10, 1e-3) << "the pull runs to its end after the win";
  EXPECT_FALSE(g_->IsPlaying());
  EXPECT_EQ(Of("shown", "object"), (std::vector<std::string>{"GrappleAnchor", "Confetti"}));
  Throw({0, 1});
  e_->RunSeconds(4);
  EXPECT_EQ(Of("sound", "clip"), (std::vector<std::string>{"shoot", "hit", "win"})) << "later releases do nothing";
  auto haptics = Of("haptic", "kind");
  EXPECT_EQ(std::count(haptics.begin(), haptics.end(), "success"), 1);
  EXPECT_TRUE(Obj("WinPanel").activeSelf());
}

// Pulled flush against a wall's face, the character holds its launch point inside the wall.
// A throw aimed into that wall strikes its face where the throw begins, whatever the wall is;
// one aimed away leaves freely. A far wall behind shows a hook that went through.
TEST_F(Grapple, ThrowFromFlushAgainstAWallNeverPassesThroughIt) {
  struct Case {
    const char* name;
    json wall;  // near face at x = 8
    bool bounces;
  };
  const Case cases[] = {
      {"grapple wall", Wall("grapple", {8.5f, 1, 0}, {1, 6, 2}), false},
      {"bounce wall", Wall("bounce", {8.5f, 1, 0}, {1, 6, 2}), true},
      {"locked door", {{"template", "prefabs/lock_door.json"}, {"position", {8.5f, 3, 0}}}, true},
  };
  const float face = 8, tol = 1e-3f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events_.clear();
    Build({c.wall, Wall("grapple", {14.5f, 1, 0}, {1, 6, 2})});
    Throw({1, 0});
    FinishThrow();
    ExpectNear(Pos("Player"), {face, 1, 0}, kPullStep);
    ASSERT_GT(Pos("LaunchPoint").x, face) << "the fixture needs the launch point inside the wall";

    Aim({1, 0});
    EXPECT_LE(Pos("GrappleAnchor").x, face + tol);
    for (Vec3 p : g_->points) EXPECT_LE(p.x, face + tol);
    EXPECT_EQ(g_->lastHit, !c.bounces);
    if (c.bounces) {
      ASSERT_EQ(g_->points.size(), 1u) << "bounced off the face at once";
      EXPECT_NEAR(g_->points[0].x, face, tol);
      EXPECT_LT(Pos("GrappleAnchor").x, face - 19) << "and back out to the range";
    }
    auto& traj = Line("Trajectory");
    ASSERT_GE(traj.positionCount(), 2);
    Vec3 shownStart = traj.GetPosition(0);
    EXPECT_LE(shownStart.x, face + tol);
    Vec3 shownEnd = traj.GetPosition(traj.positionCount() - 1 - (c.bounces ? 1 : 0));

    Release();
    ExpectNear(Line("Rope").GetPosition(0), shownStart);  // the throw leaves where the line began
    float tipMax = -1e9f, playerMax = -1e9f;
    while (e_->IsRoutineRunning(g_->throwGrappleRoutine)) {
      if (Line("Rope").enabled()) tipMax = std::max(tipMax, Pos("GrappleTip").x);
      playerMax = std::max(playerMax, Pos("Player").x);
      Frame();
    }
    EXPECT_LE(tipMax, face + tol);
    EXPECT_LE(playerMax, face + tol);
    ExpectNear(Pos("Player"), shownEnd, kPullStep);  // and ends where it ended

    // Aimed away, the path is free of the wall it rests on.
    Aim({-1, 0});
    EXPECT_FALSE(g_->lastHit);
    EXPECT_TRUE(g_->points.empty());
    EXPECT_NEAR(Pos("GrappleAnchor").x, face - 20, 0.3f);
  }
}

}  // namespace
