// NaN test and the three Bezier blends: ends, midpoint, the eased fraction, the arc height
// and extrapolation outside [0, 1].
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "util/more_maths.h"

namespace {

using engine::Vec3;

// Compares the blends with values worked out by hand, component by component, to within 1e-5. The
// Blerp overloads differ in their control points: none given, a height, or two explicit points.
void ExpectNear(Vec3 got, Vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-5f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-5f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-5f) << what;
}

TEST(MoreMaths, IsNaNOfAnyComponent) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(MoreMaths::IsNaN({1, 2, 3}));
  // Infinity is not NaN and must pass.
  EXPECT_FALSE(MoreMaths::IsNaN({std::numeric_limits<float>::infinity(), 0, 0}));
  EXPECT_TRUE(MoreMaths::IsNaN({nan, 0, 0}));
  EXPECT_TRUE(MoreMaths::IsNaN({0, nan, 0}));
  EXPECT_TRUE(MoreMaths::IsNaN({0, 0, nan}));
}

TEST(MoreMaths, BlerpAlongTheSegment) {
  const Vec3 a{0, 0, 0}, b{4, 8, -4};
  // This is a cubic Bezier with its inner points at a quarter and three quarters of the segment.
  // For t = 0.25: 0.1875 + 0.046875 − 0.0078125 = 0.2265625. t is not clamped, so −1 gives 0.5.
  struct Case {
    float t;
    float fraction;  // 0.75t + 0.75t² − 0.5t³
  } cases[] = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {0.25f, 0.2265625f}, {1.5f, 1.125f}, {-1, 0.5f}};
  for (const Case& c : cases) ExpectNear(MoreMaths::Blerp(a, b, c.t), b * c.fraction, "segment");
  // With a at the origin, a lost start offset would go unnoticed; here it shows.
  ExpectNear(MoreMaths::Blerp(Vec3{1, 1, 1}, Vec3{3, 1, 1}, 0.5f), Vec3{2, 1, 1}, "midpoint off the origin");
}

TEST(MoreMaths, BlerpArcAndFullCubic) {
  const Vec3 a{0, 0, 0}, b{4, 0, 0};
  ExpectNear(MoreMaths::Blerp(a, b, 4.f, 0), a, "arc start");
  ExpectNear(MoreMaths::Blerp(a, b, 4.f, 1), b, "arc end");
  ExpectNear(MoreMaths::Blerp(a, b, 4.f, 0.5f), Vec3{2, 3, 0}, "arc top: 0.75 of the control height");
  const Vec3 c1{0, 2, 0}, c2{4, 2, 2};
  ExpectNear(MoreMaths::Blerp(a, b, c1, c2, 0), a, "cubic start");
  ExpectNear(MoreMaths::Blerp(a, b, c1, c2, 1), b, "cubic end");
  // At the middle the weights are 1/8, 3/8, 3/8 and 1/8, so x = 1.5 + 0.5, y = 0.75 + 0.75 and z =
  // 0.75.
  ExpectNear(MoreMaths::Blerp(a, b, c1, c2, 0.5f), Vec3{2, 1.5f, 0.75f}, "cubic middle");
}

}  // namespace
