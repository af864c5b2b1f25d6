// The large-number value: normal form, the double round trip (0 for 0 and infinities),
// addition across magnitudes, and the alphabetic notation both ways.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/runtime/big_number.h"

namespace {

using engine::BigNumber;

// A value is coefficient times 1000^magnitude: 1500 is 1.5 at magnitude 1, and 4e15 is 4 at
// magnitude 5. Magnitude does not go below 0, so 0.25 keeps its fraction in the coefficient.
TEST(BigNumber, NormalFormAndDoubleRoundTrip) {
  struct Case {
    double in;
    double coefficient;
    int magnitude;
  } cases[] = {{0, 0, 0},         {1, 1, 0},      {0.25, 0.25, 0},   {999, 999, 0}, {1000, 1, 1},
               {1500, 1.5, 1},    {-2.5e6, -2.5, 2}, {4e15, 4, 5},   {1e300, 1, 100}};
  for (const Case& c : cases) {
    BigNumber b = BigNumber::FromDouble(c.in);
    EXPECT_DOUBLE_EQ(b.coefficient(), c.coefficient) << c.in;
    EXPECT_EQ(b.magnitude(), c.magnitude) << c.in;
    EXPECT_DOUBLE_EQ(b.ToDouble(), c.in) << c.in;
  }
  // Compared exactly, unlike the table above: 123456.789 is held as about 123.456789 at magnitude
  // 1, and scaling it back must not lose the last bit.
  for (double d : {12.589254117941673, 1.1, 29.11432691168, 123456.789})
    EXPECT_EQ(BigNumber::FromDouble(d).ToDouble(), d) << "values up to 1000^7 keep every digit";
  for (double d : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                   std::numeric_limits<double>::quiet_NaN()})
    EXPECT_EQ(BigNumber::FromDouble(d), BigNumber()) << d;
}

TEST(BigNumber, AdditionAlignsMagnitudes) {
  EXPECT_EQ((BigNumber::FromDouble(999) + BigNumber::FromDouble(1)).ToString(), "1.0K");
  // The operands sit at different magnitudes: 500e3 is 500 at magnitude 1, so it counts as 0.5
  // beside the 1.5 at magnitude 2.
  EXPECT_DOUBLE_EQ((BigNumber::FromDouble(1.5e6) + BigNumber::FromDouble(500e3)).ToDouble(), 2e6);
  EXPECT_DOUBLE_EQ((BigNumber::FromDouble(1) + 0.1).ToDouble(), 1.1);
  EXPECT_EQ(BigNumber::FromDouble(2e6) + BigNumber::FromDouble(-2e6), BigNumber());
  // 1 is far below the precision of a double at magnitude 100, so the larger operand comes back
  // unchanged.
  EXPECT_DOUBLE_EQ((BigNumber::FromDouble(1e300) + BigNumber::FromDouble(1)).ToDouble(), 1e300);
  EXPECT_DOUBLE_EQ((BigNumber::FromDouble(2e3) + BigNumber::FromDouble(-1.5e3)).ToDouble(), 500);
}

// Magnitudes 1 to 4 are K, M, B and T, then letter pairs start at aa for 5. 1e90 is magnitude 30,
// the 26th pair, az, so 1e93 rolls over to ba. 999960 would round to 1000.0K at one decimal, so it
// moves up to 1.0M.
TEST(BigNumber, NotationBothWays) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{0, "0.0"},     {12, "12.0"},  {1500, "1.5K"},   {2.3e6, "2.3M"},   {7e9, "7.0B"},
               {1e12, "1.0T"}, {4e15, "4.0aa"}, {5e18, "5.0ab"}, {1e90, "1.0az"}, {1e93, "1.0ba"},
               {999960, "1.0M"}, {-1500, "-1.5K"}};
  for (const Case& c : cases) {
    EXPECT_EQ(BigNumber::FromDouble(c.value).ToString(), c.text) << c.value;
    auto back = BigNumber::Parse(c.text);
    ASSERT_TRUE(back) << c.text;
    // The text keeps one decimal, so parsing it back is only close: 1.0M returns 1000000 for
    // 999960. For 0 the tolerance is 0 too.
    EXPECT_NEAR(back->ToDouble(), c.value, std::fabs(c.value) * 0.05) << c.text;
  }
  // Pair zz is number 675 counting from aa as 0, and 5 + 675 = 680.
  EXPECT_EQ(BigNumber::Suffix(680), "zz");
  EXPECT_DOUBLE_EQ(BigNumber::Parse("2.25aa")->ToDouble(), 2.25e15);
  EXPECT_DOUBLE_EQ(BigNumber::Parse(" 1500 ")->ToDouble(), 1500) << "a plain number normalises";
  for (const char* bad : {"", "K", "1.5X", "1.5Kb", "abc", "1.5 aa b", "--1"}) EXPECT_FALSE(BigNumber::Parse(bad)) << bad;
}

TEST(BigNumber, SceneSettingFromNumberOrText) {
  engine::LoadContext ctx;
  std::string err;
  BigNumber b;
  ASSERT_TRUE(engine::FieldCodec<BigNumber>::Decode(nlohmann::json(1500), b, ctx, err)) << err;
  EXPECT_EQ(b.ToString(), "1.5K");
  ASSERT_TRUE(engine::FieldCodec<BigNumber>::Decode(nlohmann::json("4.0aa"), b, ctx, err)) << err;
  EXPECT_EQ(b.magnitude(), 5);
  EXPECT_FALSE(engine::FieldCodec<BigNumber>::Decode(nlohmann::json("lots"), b, ctx, err));
  EXPECT_NE(err.find("'lots'"), std::string::npos) << err;
  EXPECT_FALSE(engine::FieldCodec<BigNumber>::Decode(nlohmann::json::array(), b, ctx, err));
}

}  // namespace
