// Where the game sits in the window, how the mouse maps onto the game's screen, and which
// way the 3D shapes' triangles turn.
#include <gtest/gtest.h>

#include <SDL.h>

#include "app/desktop/gl_mesh.h"
#include "app/desktop/input_feeder.h"
#include "app/desktop/mat4.h"
#include "app/desktop/window.h"
#include "engine/input/input.h"
#include "engine/input/touch.h"
#include "engine/runtime/engine.h"

namespace {

using desktop::Viewport;
using desktop::Window;

TEST(WindowGeometry, FitKeepsThePortraitAspectCentred) {
  struct Case {
    int w, h;
    Viewport want;
  };
  const Case cases[] = {
      {540, 960, {0, 0, 540, 960}},
      {1080, 960, {270, 0, 540, 960}},  // wide window: bars left and right
      {540, 1200, {0, 120, 540, 960}},  // tall window: bars top and bottom
      {541, 961, {0, 0, 540, 961}},     // whole pixels: the width is rounded down
      {0, 960, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Viewport v = Window::Fit(c.w, c.h, 9, 16);
    EXPECT_EQ(v.width, c.want.width) << c.w << "x" << c.h;
    EXPECT_EQ(v.height, c.want.height) << c.w << "x" << c.h;
    EXPECT_EQ(v.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(v.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_LE(v.x + v.width, c.w);
    EXPECT_LE(v.y + v.height, c.h);
  }
}

TEST(WindowGeometry, MouseMapsToGameScreenPixelsFromTheBottomLeft) {
  desktop::InputFeeder f;
  // A 1080x1200 window holding a 540x960 game 270 px from the left and 120 px from the bottom
  // (and so 120 px from the top).
  f.SetGeometry({270, 120, 540, 960}, 1200, 1.f);
  EXPECT_EQ(f.ToScreen(270, 1080), engine::Vec2(0, 0));      // the game's bottom-left corner
  EXPECT_EQ(f.ToScreen(810, 120), engine::Vec2(540, 960));   // its top-right corner
  EXPECT_EQ(f.ToScreen(370, 180), engine::Vec2(100, 900));
  // High-density display: window points are half the drawable pixels.
  f.SetGeometry({0, 0, 1080, 1920}, 1920, 2.f);
  EXPECT_EQ(f.ToScreen(270, 480), engine::Vec2(540, 960));
}

SDL_Event Button(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode k) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  return e;
}

TEST(InputFeeder, LeftButtonIsFingerZeroDownDragUp) {
  engine::Engine e;
  std::vector<std::string> seen;
  auto log = [&](const char* what) {
    return [&seen, what](const engine::Finger& f) {
      seen.push_back(std::string(what) + " " + std::to_string(f.index) + " " +
                     std::to_string(static_cast<int>(f.screenPosition.x)) + "," +
                     std::to_string(static_cast<int>(f.screenPosition.y)));
    };
  };
  engine::Touch::OnFingerDown().Add(log("down"));
  engine::Touch::OnFingerUp().Add(log("up"));
  desktop::InputFeeder f;
  f.SetGeometry({0, 0, 540, 960}, 960, 1.f);

  f.Feed(Button(SDL_MOUSEBUTTONDOWN, 100, 860));
  e.Frame(1.f / 60);
  f.Feed(Motion(150, 760));
  e.Frame(1.f / 60);
  const engine::Finger* held = engine::Touch::Get().FindFinger(0);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->screenPosition, engine::Vec2(150, 200));
  EXPECT_EQ(held->startScreenPosition, engine::Vec2(100, 100));
  f.Feed(Button(SDL_MOUSEBUTTONUP, 160, 700));
  e.Frame(1.f / 60);
  EXPECT_EQ(engine::Touch::Get().fingerCount(), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"down 0 100,100", "up 0 160,260"}));

  // Moving without the button held is no touch; losing focus mid-drag lifts the finger.
  f.Feed(Motion(10, 10));
  f.Feed(Button(SDL_MOUSEBUTTONDOWN, 20, 20));
  f.ReleaseAll();
  e.Frame(1.f / 60);
  EXPECT_EQ(engine::Touch::Get().fingerCount(), 0);
  EXPECT_EQ(seen.size(), 4u);
}

TEST(InputFeeder, EscapeIsTheBackKeyAndUnknownKeysAreIgnored) {
  engine::Engine e;
  desktop::InputFeeder f;
  EXPECT_TRUE(f.Feed(Key(SDL_KEYDOWN, SDLK_ESCAPE)));
  EXPECT_FALSE(f.Feed(Key(SDL_KEYDOWN, SDLK_F7)));
  e.Frame(1.f / 60);
  EXPECT_TRUE(engine::Input::GetKeyDown(engine::KeyCode::Escape));
  f.Feed(Key(SDL_KEYUP, SDLK_ESCAPE));
  e.Frame(1.f / 60);
  EXPECT_FALSE(engine::Input::GetKey(engine::KeyCode::Escape));
  EXPECT_EQ(desktop::InputFeeder::MapKey(SDLK_a), engine::KeyCode::A);
  EXPECT_EQ(desktop::InputFeeder::MapKey(SDLK_9), engine::KeyCode::Alpha9);
}

// The view must agree with the engine's camera: +z forward, +x to the right, +y up.
TEST(ViewProjection, MatchesTheEngineAxes) {
  using desktop::Mat4;
  engine::Quat yaw = engine::Quat::Euler({0, 90, 0});  // looking along +x
  Mat4 vp = Mat4::Perspective(60, 1, 0.3f, 100) * Mat4::View({0, 0, 0}, yaw);
  float w = 0;
  engine::Vec3 ahead = vp.Project({10, 0, 0}, w);
  EXPECT_NEAR(ahead.x, 0, 1e-4);
  EXPECT_NEAR(ahead.y, 0, 1e-4);
  EXPECT_GT(w, 0);  // in front of the eye
  engine::Vec3 right = vp.Project(engine::Vec3{10, 0, 0} + yaw * engine::Vec3{1, 0, 0}, w);
  EXPECT_GT(right.x, 0);
  engine::Vec3 up = vp.Project({10, 1, 0}, w);
  EXPECT_GT(up.y, 0);
  vp.Project({-10, 0, 0}, w);
  EXPECT_LT(w, 0);  // behind the eye
  Mat4 ortho = Mat4::Orthographic(5, 0.5f, 0.3f, 100) * Mat4::View({0, 0, -10}, engine::Quat{});
  engine::Vec3 edge = ortho.Project({2.5f, 5, 0}, w);
  EXPECT_NEAR(edge.x, 1, 1e-5);
  EXPECT_NEAR(edge.y, 1, 1e-5);
}

using desktop::GlMesh;

engine::Vec3 Corner(const GlMesh::Indexed& m, size_t i) {
  const GlMesh::Vertex& v = m.vertices[m.indices[i]];
  return {v.px, v.py, v.pz};
}

TEST(GlMeshIndex, TurnsTrianglesToTheirNormalsAndDropsFlatOnes) {
  // Clockwise about its normal (+z), then counter-clockwise, then one without area.
  const GlMesh::Vertex a{0, 0, 0, 0, 0, 1}, b{1, 0, 0, 0, 0, 1}, c{0, 1, 0, 0, 0, 1}, d{2, 0, 0, 0, 0, 1};
  const GlMesh::Indexed m = GlMesh::Index({a, c, b, a, b, c, a, b, d});
  ASSERT_EQ(m.indices.size(), 6u);
  EXPECT_EQ(m.vertices.size(), 3u) << "shared corners once";
  for (size_t t = 0; t < 6; t += 3) {
    const engine::Vec3 n = engine::Cross(Corner(m, t + 1) - Corner(m, t), Corner(m, t + 2) - Corner(m, t));
    EXPECT_GT(n.z, 0) << "triangle " << t / 3;
  }
}

TEST(GlMeshIndex, EveryTriangleOfTheClosedShapesFacesOutward) {
  // All are convex about the origin, so outward is away from it: culling their backs hides nothing seen.
  const std::pair<const char*, std::vector<GlMesh::Vertex>> shapes[] = {
      {"box", GlMesh::Box()},
      {"sphere", GlMesh::Sphere(12, 18)},
      {"coarse sphere", GlMesh::Sphere(6, 10)},
      {"capsule", GlMesh::Capsule(12, 18, true)},
      {"coarse capsule", GlMesh::Capsule(6, 10, true)},
      {"cylinder", GlMesh::Capsule(2, 18, false)},
  };
  for (const auto& [name, triangles] : shapes) {
    const GlMesh::Indexed m = GlMesh::Index(triangles);
    ASSERT_GT(m.indices.size(), 0u) << name;
    int inward = 0;
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      const engine::Vec3 p = Corner(m, t), q = Corner(m, t + 1), r = Corner(m, t + 2);
      inward += engine::Dot(engine::Cross(q - p, r - p), (p + q + r) * (1.f / 3)) <= 0;
    }
    EXPECT_EQ(inward, 0) << name;
  }
}

}  // namespace

