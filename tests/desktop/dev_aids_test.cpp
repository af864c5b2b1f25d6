// The window's developer aids and debug lines, headless: switching the frame-time readout
// and the wheel time scale on and off, and debug lines becoming bands of the 3D view.
#include <gtest/gtest.h>

#include "app/desktop/debug_line_draws.h"
#include "app/desktop/dev_aids.h"
#include "engine/input/input.h"
#include "engine/media/debug_lines.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/time.h"
#include "engine/ui/overlay.h"
#include "engine/ui/text.h"

namespace {

// Leaves the project's settings out, so the expected time scale of 1 and fixed step of 0.02 do not
// depend on a settings file.
engine::EngineConfig Config() {
  engine::EngineConfig c;
  c.loadProjectSettings = false;
  return c;
}

// Both aids are switched on, used and switched off again on one engine, to show that they leave
// neither objects nor a changed speed behind.
TEST(DevAids, SwitchOnAndOff) {
  engine::Engine e(Config());
  desktop::DevAids aids;
  aids.SetFrameTime(e, true);
  aids.SetTimeScale(e, true);
  e.RunFrames(2);
  engine::GameObject* fps = e.Find(desktop::DevAids::kFpsObject);
  ASSERT_TRUE(fps);
  EXPECT_EQ(fps->scene(), engine::GameObject::kPersistentScene);
  engine::GameObject* label = e.Find("TimeScaleLabel");
  ASSERT_TRUE(label);
  EXPECT_EQ(label->GetComponent<engine::Text>()->text(), "Time Scale : 1");
  // One wheel step down takes 0.1 off the scale, 1 to 0.9, once the next frame has handled it. The
  // label found earlier must show the new value.
  engine::Input::Scroll(-1);
  e.RunFrames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.9f);
  EXPECT_EQ(label->GetComponent<engine::Text>()->text(), "Time Scale : 0.9");

  aids.SetTimeScale(e, false);
  aids.SetFrameTime(e, false);
  // The objects are looked for only after a frame, which gives their removal time to take effect.
  e.RunFrames(1);
  EXPECT_FALSE(e.Find(desktop::DevAids::kFpsObject));
  EXPECT_FALSE(e.Find(desktop::DevAids::kTimeScaleObject));
  EXPECT_EQ(engine::Time::timeScale(), 1.f) << "back to normal speed";
  EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
  EXPECT_FALSE(aids.frameTime() || aids.timeScale());
}

TEST(DebugLineDraws, ListedLinesBecomeBands) {
  engine::Engine e(Config());
  desktop::SceneView view;
  desktop::DebugLineDraws::Add(e, view);
  EXPECT_TRUE(view.ribbons.empty()) << "no debug lines asked for";
  // The last argument is the lifetime in seconds, so the 1.1 seconds run below are just past it.
  engine::DebugLines::DrawLine({0, 0, 0}, {0, -2, 0}, {1, 0, 0, 1}, 1);
  desktop::DebugLineDraws::Add(e, view);
  ASSERT_EQ(view.ribbons.size(), 1u);
  EXPECT_EQ(view.ribbons[0].points.back(), engine::Vec3(0, -2, 0));
  EXPECT_EQ(view.ribbons[0].startColor, engine::Color(1, 0, 0, 1));
  e.RunSeconds(1.1);
  // Emptied first, so that the band from the earlier call cannot be mistaken for a line that is
  // still alive.
  view = {};
  desktop::DebugLineDraws::Add(e, view);
  EXPECT_TRUE(view.ribbons.empty()) << "gone after its lifetime";
}

}  // namespace
