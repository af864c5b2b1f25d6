/*
 * Gives a 700 by 1000 logo to VexaLogoAdaptive on several screen sizes and checks how much height
 * it loses for the screen's height-to-width ratio.
 */
#include <gtest/gtest.h>

#include "ads/vexa_logo_adaptive.h"
#include "engine/runtime/engine.h"
#include "engine/ui/rect_transform.h"

namespace {

// A ratio above 2.0 takes off 300, one from about 1.99 up to and including 2.0 takes off 200, and
// a lower one nothing.
TEST(VexaLogoAdaptive, ShortensTheLogoOnTallScreensOnce) {
  struct Case {
    int width, height;
    float shorterBy;
  } cases[] = {
      {1080, 2340, 300},  // about 2.17
      {1080, 2170, 300},  // about 2.009: the strict test comes first
      {1080, 2160, 200},  // exactly 2.0
      {1080, 2150, 200},  // about 1.991
      {1080, 2148, 0},    // about 1.989
      {1080, 1920, 0},
      {2340, 1080, 0},    // landscape
  };
  for (const auto& c : cases) {
    engine::EngineConfig config;
    config.screenWidth = c.width;
    config.screenHeight = c.height;
    config.loadProjectSettings = false;
    engine::Engine e(config);
    auto* logo = e.CreateObject("Logo");
    auto* rect = logo->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {700, 1000};
    logo->AddComponent<VexaLogoAdaptive>();
    // Several frames show that the cut is not repeated: at 1080 by 2340 the height stays at 700
    // instead of falling by 300 each frame.
    e.RunFrames(3);
    EXPECT_FLOAT_EQ(rect->sizeDelta.y, 1000 - c.shorterBy) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(rect->sizeDelta.x, 700);
  }
}

}  // namespace
