/*
 * Checks date text, second arithmetic and the settable clock against fixed dates. LocalDateTime
 * values are built from parts or parsed from text, then mostly compared through Format, so a wrong
 * result shows up as readable text. The clock is a shared object reached through Get; after Set it
 * moves on as a live Engine runs frames, or by Advance.
 */
#include "engine/runtime/local_clock.h"

#include <gtest/gtest.h>

using engine::LocalClock;
using engine::LocalDateTime;

TEST(LocalDateTime, FormatIsFixedTwoDigitPattern) {
  auto t = LocalDateTime::FromParts(2024, 10, 9, 14, 5, 7, 999'999);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Format(), "10/09/2024 14:05:07");  // fraction dropped, not rounded
  EXPECT_EQ(LocalDateTime::FromParts(7, 1, 2, 3, 4, 5)->Format(), "01/02/0007 03:04:05");
}

TEST(LocalDateTime, ParseIsStrictAndRoundTrips) {
  auto t = LocalDateTime::Parse("02/29/2024 23:59:59");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Format(), "02/29/2024 23:59:59");
  for (const char* bad : {"", "2/29/2024 23:59:59", "02/30/2024 10:00:00", "02/29/2023 10:00:00",
                          "13/01/2024 10:00:00", "01/01/2024 24:00:00", "01/01/2024 10:60:00",
                          "01/01/2024T10:00:00", "01/01/2024 10:00:00 ", "09/10/2024 1a:00:00",
                          "01/01/0000 10:00:00"})
    EXPECT_FALSE(LocalDateTime::Parse(bad)) << bad;
}

TEST(LocalDateTime, AddSecondsCrossesDaysAndSaturates) {
  auto t = *LocalDateTime::Parse("12/31/2024 23:59:30");
  EXPECT_EQ(t.AddSeconds(45).Format(), "01/01/2025 00:00:15");
  // 2024 is a leap year, so 366 days back from December 31 is the same day of 2023; 365 would give
  // 01/01/2024.
  EXPECT_EQ(t.AddSeconds(-86400.0 * 366).Format(), "12/31/2023 23:59:30");
  EXPECT_EQ(t.AddSeconds(1e300), LocalDateTime::Max());
  EXPECT_EQ(t.AddSeconds(-1e300), LocalDateTime::Min());
  EXPECT_EQ(t.AddSeconds(std::nan("")), t);
  EXPECT_EQ(t.AddSeconds(0.5).MicrosSince(t), 500'000);
}

TEST(LocalClock, SetClockMovesWithUnscaledGameTime) {
  engine::Engine e;
  auto& clock = LocalClock::Get();
  EXPECT_FALSE(clock.manual());
  ASSERT_TRUE(clock.Set("10/09/2024 14:05:07"));
  EXPECT_FALSE(clock.Set("not a date"));
  EXPECT_EQ(clock.Now().Format(), "10/09/2024 14:05:07");
  engine::Time::SetTimeScale(0.5f);  // wall-clock time does not slow down with the game
  // Eight frames of 0.25 s make two unscaled seconds; scaled time gains just one, which would read
  // 14:05:08.
  e.RunSeconds(2.0, 0.25f);
  EXPECT_EQ(clock.Now().Format(), "10/09/2024 14:05:09");
  clock.Advance(3600);
  EXPECT_EQ(clock.Now().Format(), "10/09/2024 15:05:09");
}
