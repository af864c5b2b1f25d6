// The play command line: accepted forms and clear refusals.
#include <gtest/gtest.h>

#include "app/desktop/play_options.h"

namespace {

using desktop::ParsePlayOptions;
using desktop::PlayOptions;

TEST(PlayOptions, ScreenshotDefaultsToSixtyFramesAndKeepsTheRest) {
  PlayOptions o;
  std::string err;
  // --frame-time takes no value, so it can stand last without being refused.
  ASSERT_TRUE(ParsePlayOptions({"--screenshot", "out.png", "--size", "360x640", "--seed", "7", "--frame-time"}, o, err))
      << err;
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_EQ(o.frames, 60);
  EXPECT_EQ(o.width, 360);
  EXPECT_EQ(o.height, 640);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_TRUE(o.frameTime);

  PlayOptions p;
  // An explicit --frames wins over both the 60 of a plain screenshot and the 0 of a scenario, and
  // it may come before the option it affects.
  ASSERT_TRUE(ParsePlayOptions({"--frames", "3", "--screenshot", "a.png", "--scenario", "s.json", "--sdk", "hostless"},
                               p, err))
      << err;
  EXPECT_EQ(p.frames, 3);
  EXPECT_EQ(p.sdk, "hostless");
  EXPECT_EQ(p.scenario, "s.json");

  // A scenario's picture is of the moment its steps end, or of the frame --at names.
  PlayOptions end, at;
  ASSERT_TRUE(ParsePlayOptions({"--scenario", "s.json", "--screenshot", "a.png"}, end, err)) << err;
  EXPECT_EQ(end.frames, 0);
  ASSERT_TRUE(ParsePlayOptions({"--screenshot", "a.png", "--at", "240"}, at, err)) << err;
  // --at sets its own field and leaves frames at 0, not 60, so the two ways to name an end are not
  // both set.
  EXPECT_EQ(at.at, 240);
  EXPECT_EQ(at.frames, 0);

  PlayOptions none;
  ASSERT_TRUE(ParsePlayOptions({}, none, err));
  EXPECT_EQ(none.frames, 0);  // a played game runs until its window closes
}

TEST(PlayOptions, BadArgumentsAreRefusedWithTheirName) {
  // `mentions` is a part of the expected message, not the whole of it. The failure text prints
  // args[0], so a case needs at least one argument.
  struct Case {
    std::vector<std::string> args;
    const char* mentions;
  };
  // The numbers cover zero, a sign, trailing letters and overflow: twenty nines are about 1e20,
  // beyond the 1.8e19 that 64 bits hold. The later rows are options that parse alone but need, or
  // exclude, another one.
  const Case cases[] = {
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "12abc"}, "12abc"},
      {{"--frames", "-5"}, "--frames"},
      {{"--frames", "99999999999999999999"}, "--frames"},
      {{"--size", "540"}, "--size"},
      {{"--size", "10x10"}, "--size"},
      {{"--size", "x960"}, "--size"},
      {{"--seed", "0"}, "--seed"},
      {{"--screenshot", ""}, "--screenshot needs a value"},
      {{"--fullscreen"}, "unknown option '--fullscreen'"},
      {{"--sdk", "symbian"}, "--sdk needs android, hostless or ios"},
      {{"--at", "100"}, "--at needs --screenshot"},
      {{"--at", "0", "--screenshot", "a.png"}, "--at needs a frame number"},
      {{"--at", "5", "--frames", "5", "--screenshot", "a.png"}, "--at and --frames"},
      {{"--record"}, "--record needs a value"},
      {{"--record", "run.json", "--trace", "run.json"}, "--trace and --record need two files"},
      {{"--watch", "--record", "run.json"}, "--watch and --record do not go together"},
  };
  for (const Case& c : cases) {
    // Fresh options for each case, so a value stored before one refusal cannot affect the next.
    PlayOptions o;
    std::string err;
    EXPECT_FALSE(ParsePlayOptions(c.args, o, err)) << c.args[0];
    EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
  }
}

}  // namespace
