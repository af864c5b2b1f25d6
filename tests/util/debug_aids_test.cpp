// The render-texture camera (copy made once, fed materials, renders once per frame only
// while there are materials), the frame-time overlay and the wheel-driven time scale.
#include <gtest/gtest.h>

#include "../ads/ads_world.h"
#include "engine/input/input.h"
#include "engine/media/render_texture.h"
#include "engine/media/shader.h"
#include "engine/ui/overlay.h"
#include "engine/ui/text.h"
#include "util/adjust_time_scale.h"
#include "util/fps_display.h"
#include "util/render_texture_helper.h"

namespace {

using json = nlohmann::json;

// Builds small scenes from JSON, runs them for a set number of frames and checks the components'
// state afterwards. This fixture serves the render-texture tests: Place puts a main camera and a
// helper in the world and returns the helper, whose copy exists once a frame has run. The overlay
// and time-scale tests make worlds of their own. They change the engine's global time scale, so
// each brings it back to 1 before it ends.
class Grab : public ::testing::Test {
 protected:
  // The settings refer to other objects by "@" and their id. The helper stands before OwnCopy in
  // the list yet may name it as "@own", so a reference can point forward.
  RenderTextureHelper* Place(json settings, bool withCopy = false) {
    json objects = {{{"id", "cam"}, {"name", "Main Camera"}, {"tag", "MainCamera"}, {"position", {0, 2, -18}},
                     {"components", {{{"type", "Camera"}, {"settings", {{"fieldOfView", 35}}}}}}},
                    {{"id", "helper"}, {"name", "Grab"}, {"components", {{{"type", "RenderTextureHelper"}, {"settings", settings}}}}}};
    if (withCopy) objects.push_back({{"id", "own"}, {"name", "OwnCopy"}, {"components", {{{"type", "Camera"}}}}});
    w.Place({{"objects", objects}});
    return w.e.Find("Grab")->GetComponent<RenderTextureHelper>();
  }
  AdsWorld w{AdsWorld::Config(540, 960)};
};

TEST_F(Grab, CopyRendersIntoAScreenSizedTextureTheMaterialsSample) {
  // The mask of 1 given here and the camera's field of view of 35 must both turn up on the copy.
  RenderTextureHelper* h = Place({{"MainCamera", "@cam"}, {"Materials", {"materials/punch_distortion.json"}}, {"CullingMask", 1}});
  w.e.RunFrames(1);
  ASSERT_TRUE(h->CamCopy);
  engine::Camera* copy = h->CamCopy.get();
  EXPECT_EQ(copy->gameObject().name(), "camCopy");
  EXPECT_FALSE(copy->enabled()) << "renders only when asked";
  EXPECT_EQ(copy->cullingMask.value, 1u);
  EXPECT_EQ(copy->fieldOfView, 35);
  EXPECT_EQ(copy->transform().parent(), &w.e.Find("Main Camera")->transform());
  EXPECT_EQ(copy->transform().localPosition(), engine::Vec3());
  // The camera holds its target as a more general texture; the cast gives null if it is not a
  // render texture.
  auto tex = std::dynamic_pointer_cast<engine::RenderTexture>(copy->targetTexture);
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->width, 540);
  EXPECT_EQ(tex->height, 960);
  EXPECT_EQ(tex->depth, 24);
  // Compares pointers: the material must sample the very texture the copy renders into, not one
  // like it.
  EXPECT_EQ(h->Materials[0]->GetTexture(engine::Shader::PropertyId("_GrabTexture")), copy->targetTexture);
  w.e.RunFrames(3);
  // One render from the first frame, in which the copy was made, plus three from these.
  EXPECT_EQ(copy->renderCount(), 4) << "once per frame";

  h->SetCopyCamera(copy);
  w.e.RunFrames(1);
  EXPECT_TRUE(h->CamCopy) << "setting the copy already in place keeps it";
  // The reference tests false once its camera is destroyed. The raw pointer copy cannot tell and
  // must not be used after the swap.
  engine::Ref<engine::Camera> old(copy);
  h->SetCamera(h->MainCamera.get(), true);
  // The frame lets the replacement take effect before both cameras are checked.
  w.e.RunFrames(1);
  EXPECT_FALSE(old) << "a new copy replaces the old one, whose object is destroyed";
  ASSERT_TRUE(h->CamCopy);
  EXPECT_EQ(h->Materials[0]->GetTexture(engine::Shader::PropertyId("_GrabTexture")), h->CamCopy->targetTexture)
      << "the materials get the new texture";
}

TEST_F(Grab, EmptyMaterialsRenderNothing) {
  RenderTextureHelper* h = Place({{"MainCamera", "@cam"}});
  w.e.RunFrames(3);
  ASSERT_TRUE(h->CamCopy);
  // The copy is still made; only its rendering is left out.
  EXPECT_EQ(h->CamCopy->renderCount(), 0);
}

TEST_F(Grab, ASceneCopyIsKept) {
  RenderTextureHelper* h = Place({{"MainCamera", "@cam"}, {"CamCopy", "@own"}, {"Materials", {"materials/punch_distortion.json"}}}, true);
  w.e.RunFrames(2);
  EXPECT_EQ(h->CamCopy->gameObject().name(), "OwnCopy");
  // The search covers inactive objects too, so a copy that was made but switched off would also be
  // found.
  EXPECT_FALSE(w.e.FindIncludingInactive("camCopy")) << "no copy made";
  EXPECT_EQ(h->CamCopy->renderCount(), 2);
}

TEST(FrameTime, SettlesAtThirtyFramesPerSecond) {
  AdsWorld w{AdsWorld::Config(540, 1000)};
  w.Place({{"objects", {{{"name", "FPS"}, {"components", {{{"type", "FPSDisplay"}}}}}}}});
  auto* fps = w.e.Find("FPS")->GetComponent<FPSDisplay>();
  // Scaled time would halve the reading to about 16.7 ms.
  engine::Time::SetTimeScale(0.5f);
  // At 1/30 s a frame lasts 33.3 ms; 200 of them, more than six seconds, give the reading time to
  // settle.
  w.e.RunFrames(200, 1.f / 30);
  // The scale is global, so it is put back before the checks.
  engine::Time::SetTimeScale(1);
  EXPECT_EQ(fps->Text(), "33.3 ms (30 fps)") << "real time, whatever the scale";
  // Empties the overlay of labels drawn during the frames, so that only the direct OnOverlay call
  // below is counted.
  engine::Overlay::Take();
  fps->OnOverlay();
  auto labels = engine::Overlay::Take();
  ASSERT_EQ(labels.size(), 1u);
  EXPECT_EQ(labels[0].text, "33.3 ms (30 fps)");
  EXPECT_EQ(labels[0].fontSize, 20) << "2 % of 1000 pixels";
  EXPECT_EQ(labels[0].rect.width, 540);
  EXPECT_EQ(labels[0].rect.height, 20);
  EXPECT_EQ(labels[0].color, engine::Color(0, 0, 0.5f, 1));
}

TEST(TimeScale, WheelWalksDownToJustBelowAFifthAndBackToOne) {
  AdsWorld w;
  w.Place({{"objects", {{{"name", "Scale"}, {"components", {{{"type", "Text"}}, {{"type", "AdjustTimeScale"}}}}}}}});
  w.e.RunFrames(1);
  auto* label = w.e.Find("Scale")->GetComponent<engine::Text>();
  // The scroll is taken up by the frame that follows, so the label is read only after that frame.
  auto wheel = [&](float notches) {
    engine::Input::Scroll(notches);
    w.e.RunFrames(1);
    return label->text();
  };
  EXPECT_EQ(wheel(1), "Time Scale : 1") << "already at 1: unchanged, but the label and step are rewritten";
  EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
  const char* down[] = {"0.9", "0.8", "0.7", "0.6", "0.5", "0.4", "0.3", "0.2"};
  for (const char* want : down) EXPECT_EQ(wheel(-1), std::string("Time Scale : ") + want);
  // Eight float steps of 0.1 down from 1 do not land on 0.2 but just below it. The lower limit
  // compares this unrounded value, while the label rounds it to 0.2.
  EXPECT_EQ(engine::Time::timeScale(), 0.19999993f);
  // The physics step shrinks with the scale: 0.2 × 0.02 is about 0.004.
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 0.19999993f * 0.02f);
  EXPECT_EQ(wheel(-1), "Time Scale : 0.2") << "below 0.2: no further";
  EXPECT_EQ(engine::Time::timeScale(), 0.19999993f);
  for (int i = 0; i < 8; ++i) wheel(1);
  EXPECT_EQ(engine::Time::timeScale(), 1.f) << "back up to exactly 1";
  EXPECT_EQ(wheel(1), "Time Scale : 1");
  // Moves the scale to 0.9 first, since a reset from 1 would not show.
  wheel(-1);
  w.e.NotifyQuit();
  EXPECT_EQ(engine::Time::timeScale(), 1.f) << "reset on quit";
  EXPECT_EQ(engine::Time::fixedDeltaTime(), 0.02f);
}

TEST(TimeScale, RoundsToTwoDecimalsInShortestForm) {
  struct Case {
    float scale;
    // 0.125 and 0.375 are exact in binary and lie halfway between two decimals; both go to the
    // even digit, 0.12 and 0.38. A trailing zero is dropped, so 0.70 reads 0.7.
    const char* text;
  } cases[] = {{1, "Time Scale : 1"}, {0.5f, "Time Scale : 0.5"}, {0.125f, "Time Scale : 0.12"}, {0.375f, "Time Scale : 0.38"},
               {0.19999993f, "Time Scale : 0.2"}, {0.70000005f, "Time Scale : 0.7"}};
  for (const Case& c : cases) EXPECT_EQ(AdjustTimeScale::Label(c.scale), c.text) << c.scale;
}

}  // namespace
