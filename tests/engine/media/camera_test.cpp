/*
 * Checks the camera's conversions between screen, viewport and world, the choice of the main
 * camera, copying of settings, and the framing that keeps tagged objects in view. Expected
 * positions follow from a 540 by 960 screen, which the fixture sets before each test. The
 * conversion tests call the camera directly without running frames, whereas the framing moves the
 * camera during a frame, so those tests run frames before they look at the result.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/media/camera.h"
#include "engine/media/camera_framing.h"
#include "media_fixture.h"

using engine::Camera;
using engine::Quat;
using engine::Vec3;

namespace {

class CameraTest : public mt::MediaTest {
 protected:
  void SetUp() override {
    MediaTest::SetUp();
    Start(540, 960);
  }
};

// Compares each axis separately; `what` tells apart the many calls that share this one place of
// failure.
void ExpectNear(Vec3 a, Vec3 b, float tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

TEST_F(CameraTest, ScreenToWorldAndBack) {
  auto* cam = MainCamera({1, 2, -10})->GetComponent<Camera>();
  // Centre of the screen at depth 10 lies straight ahead; the top edge is tan(30 deg) * 10 up.
  ExpectNear(cam->ScreenToWorldPoint({270, 480, 10}), {1, 2, 0}, 1e-4f, "centre");
  // Half the view height at depth 10 is about 5.77, which supposes a vertical field of view of 60
  // degrees by default. The half width is that times 540/960, about 3.25.
  float half = std::tan(30.f * 3.14159265f / 180.f) * 10;
  ExpectNear(cam->ScreenToWorldPoint({270, 960, 10}), {1, 2 + half, 0}, 1e-4f, "top");
  ExpectNear(cam->ScreenToWorldPoint({540, 480, 10}), {1 + half * 540.f / 960.f, 2, 0}, 1e-4f, "right");

  // Covers a screen corner, tilted and turned cameras, a very small depth, and an orthographic
  // view, where depth no longer changes the scale.
  struct Case {
    Quat rotation;
    bool ortho;
    Vec3 screen;
  } cases[] = {
      {Quat::Identity(), false, {0, 0, 5}},
      {Quat::Euler({20, -35, 0}), false, {400, 100, 12.5f}},
      {Quat::Euler({0, 90, 10}), false, {540, 960, 0.5f}},
      {Quat::Euler({30, 0, 0}), true, {123, 456, 7}},
  };
  for (const Case& c : cases) {
    cam->transform().SetRotation(c.rotation);
    cam->orthographic = c.ortho;
    Vec3 w = cam->ScreenToWorldPoint(c.screen);
    // Depth is measured along the forward axis, not to the eye.
    EXPECT_NEAR(engine::Dot(w - cam->transform().position(), cam->transform().forward()), c.screen.z, 1e-3f);
    // The tolerance is in pixels here, so it is looser than the one for viewport values, which run
    // from 0 to 1.
    ExpectNear(cam->WorldToScreenPoint(w), c.screen, 2e-3f, "round trip");
    Vec3 v = cam->WorldToViewportPoint(w);
    ExpectNear(v, cam->ScreenToViewportPoint(c.screen), 1e-5f, "viewport");
  }
}

TEST_F(CameraTest, ViewRectAndTargetTextureDecidePixelSpace) {
  auto* cam = MainCamera({0, 0, 0})->GetComponent<Camera>();
  cam->rect = {0.5f, 0, 0.5f, 1};  // right half of the screen
  EXPECT_EQ(cam->pixelWidth(), 270);
  // The rect covers x from 270 to 540, so 405 is its middle: (405 - 270) / 270 = 0.5. The depth
  // passes through unchanged.
  ExpectNear(cam->ScreenToViewportPoint({405, 480, 3}), {0.5f, 0.5f, 3}, 1e-6f, "half rect");
  cam->rect = {};
  // With a target texture the texture's size replaces the screen's: 200 by 100 gives an aspect of
  // 2, and (100, 50) is the centre.
  cam->targetTexture = std::make_shared<engine::RenderTexture>(200, 100);
  EXPECT_FLOAT_EQ(cam->aspect(), 2);
  ExpectNear(cam->ScreenToViewportPoint({100, 50, 1}), {0.5f, 0.5f, 1}, 1e-6f, "texture");
  cam->Render();
  cam->Render();
  EXPECT_EQ(cam->targetTexture->renderCount, 2);
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneOnTheTaggedObject) {
  EXPECT_EQ(Camera::main(), nullptr);
  auto* other = e_->CreateObject("Other");
  // An enabled camera on an object without the tag does not count.
  other->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);
  auto* tagged = MainCamera();
  auto* first = tagged->GetComponent<Camera>();
  // Two cameras on one tagged object: the first enabled one wins, so disabling it hands over to
  // the second.
  auto* second = tagged->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  // Hiding the object rules out both cameras, although the second is still enabled.
  tagged->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, CopyFromTakesEverySettingAndThePose) {
  auto* src = MainCamera({3, 4, 5})->GetComponent<Camera>();
  src->transform().SetRotation(Quat::Euler({10, 20, 0}));
  // The layer belongs to the object, not to the camera, yet CopyFrom has to carry it over as well.
  src->gameObject().SetLayer(5);
  src->fieldOfView = 42;
  src->nearClipPlane = 0.1f;
  src->farClipPlane = 50;
  src->orthographic = true;
  src->orthographicSize = 7;
  src->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
  src->cullingMask = engine::LayerMask(0x0f);
  src->depth = -1;
  src->rect = {0.1f, 0.2f, 0.3f, 0.4f};
  auto* copy = e_->CreateObject("copy")->AddComponent<Camera>();
  copy->CopyFrom(*src);
  EXPECT_EQ(copy->fieldOfView, 42);
  EXPECT_EQ(copy->nearClipPlane, 0.1f);
  EXPECT_EQ(copy->farClipPlane, 50);
  EXPECT_TRUE(copy->orthographic);
  EXPECT_EQ(copy->orthographicSize, 7);
  EXPECT_EQ(copy->backgroundColor, src->backgroundColor);
  EXPECT_EQ(copy->cullingMask, src->cullingMask);
  EXPECT_EQ(copy->depth, -1);
  EXPECT_EQ(copy->rect, src->rect);
  EXPECT_EQ(copy->gameObject().layer(), 5);
  ExpectNear(copy->transform().position(), {3, 4, 5}, 1e-6f, "pose");
  // Projects one point through both cameras, which would reveal a setting or pose that was copied
  // but not used.
  ExpectNear(copy->WorldToScreenPoint({1, 1, 9}), src->WorldToScreenPoint({1, 1, 9}), 1e-3f, "same view");
}

TEST_F(CameraTest, FramingKeepsThePlayerAndTheGoalOnTheScreen) {
  // At a distance of 30 with a 35 degree field of view, the picture is about 10.6 units wide. A
  // player at 0 and a goal at 10 just fit when centred on 5; a goal at 40 would need a far greater
  // distance.
  struct Case {
    float goalX;
    bool goalSeen;  // beyond the widest view only the player is kept
  } cases[] = {{6, true}, {10, true}, {40, false}};
  for (const Case& c : cases) {
    // Destroys the old engine before the new one is built. The assignment in Start alone would
    // construct the new one while the old one still lives.
    e_.reset();
    Start(540, 960);
    auto* cam = MainCamera({0, 0, -30});
    cam->GetComponent<engine::Camera>()->fieldOfView = 35;
    auto* framing = cam->AddComponent<engine::CameraFraming>();
    framing->tags = {"Player", "Finish"};
    auto* player = e_->CreateObject("Player");
    player->SetTag("Player");
    auto* goal = e_->CreateObject("Goal");
    goal->SetTag("Finish");
    goal->transform().SetPosition({c.goalX, 0, 0});
    e_->RunFrames(1, 1.f / 60);
    auto inside = [&](engine::Vec3 p) {
      engine::Vec3 s = cam->GetComponent<engine::Camera>()->WorldToScreenPoint(p);
      // The depth test matters because a point behind the camera can still project to coordinates
      // within the screen.
      return s.z > 0 && s.x > 0 && s.x < 540 && s.y > 0 && s.y < 960;
    };
    EXPECT_TRUE(inside({0, 0, 0})) << "player, goal at " << c.goalX;
    EXPECT_TRUE(inside({0, 2, 0})) << "the player's head, goal at " << c.goalX;
    EXPECT_EQ(inside({c.goalX, 0, 0}), c.goalSeen) << "goal at " << c.goalX;
    EXPECT_LT(cam->transform().position().y, 12.f) << "the floor stays in the lower part of the view";
  }
}

// The framing keeps its search for tagged objects between frames: every way an object can
// start or stop counting has to show in the next frame's picture.
TEST_F(CameraTest, FramingFollowsObjectsThatStartOrStopCounting) {
  auto* cam = MainCamera({0, 0, -30});
  auto* framing = cam->AddComponent<engine::CameraFraming>();
  framing->tags = {"Player", "Finish"};
  e_->CreateObject("Player")->SetTag("Player");
  auto* goal = e_->CreateObject("Goal");
  goal->SetTag("Finish");
  goal->transform().SetPosition({6, 0, 0});
  // Sits at the origin, so putting the goal under it later leaves the goal at x = 6 and changes
  // only whether it is shown.
  auto* shelf = e_->CreateObject("Shelf");
  // Set by one step and destroyed by a later one, so it has to outlive the single step.
  engine::GameObject* far = nullptr;
  // The steps build on each other and cannot be reordered. The middle is that of the outermost
  // objects, not an average: with objects at 0, 6 and 10 it is 5, not 5.33.
  struct Step {
    const char* what;
    std::function<void()> act;
    float centreX;  // the framed objects' middle: the player at 0 and what else counts
  } steps[] = {
      {"player and goal", [] {}, 3},
      {"goal untagged", [&] { goal->SetTag("Untagged"); }, 0},
      {"goal tagged again", [&] { goal->SetTag("Finish"); }, 3},
      {"goal hidden", [&] { goal->SetActive(false); }, 0},
      {"goal shown", [&] { goal->SetActive(true); }, 3},
      {"a second goal placed",
       [&] {
         far = e_->CreateObject("Far");
         far->SetTag("Finish");
         far->transform().SetPosition({10, 0, 0});
       },
       5},
      {"second goal destroyed", [&] { engine::Destroy(far); }, 3},
      {"an empty object hidden", [&] { shelf->SetActive(false); }, 3},
      {"goal put under it", [&] { goal->transform().SetParent(&shelf->transform()); }, 0},
      {"parent shown", [&] { shelf->SetActive(true); }, 3},
      {"tags changed", [&] { framing->tags = {"Player"}; }, 0},
  };
  for (const Step& s : steps) {
    s.act();
    e_->RunFrames(2, 1.f / 60);  // a destroy is done at the end of the next frame
    EXPECT_NEAR(cam->transform().position().x, s.centreX, 1e-4f) << s.what;
  }
}

}  // namespace
