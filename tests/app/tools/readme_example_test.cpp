// The level in the README's "Adding a scene" section loads, is complete and wins as written.
#include <gtest/gtest.h>

#include "app/tools/level_check.h"
#include "engine/runtime/log.h"
#include "tools_fixture.h"

namespace {

TEST(ReadmeExample, TheLevelInTheReadmeIsPlayable) {
  engine::Log::SetStderr(false);
  // If the file cannot be opened the text stays empty, and the search for the section heading
  // fails the test.
  std::ifstream in(GP_SOURCE_DIR "/README.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string readme = text.str();
  size_t section = readme.find("## Adding a scene");
  ASSERT_NE(section, std::string::npos);
  size_t open = readme.find("```json\n", section);
  ASSERT_NE(open, std::string::npos);
  // Skips the opening fence, 3 backticks + "json" + newline = 8 characters; otherwise the search
  // for the closing fence would find the opening one.
  open += 8;
  size_t close = readme.find("```", open);
  ASSERT_NE(close, std::string::npos);

  tools_test::AssetsCopy assets("readme");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // check reads it.
  std::ofstream(assets.root() / "scenes/level2.json") << readme.substr(open, close - open);
  app::LevelCheckResult r = app::LevelCheck(assets.root()).Run(2);
  std::string all;
  for (auto& p : r.problems) all += p + "\n";
  EXPECT_TRUE(r.ok()) << all;
  EXPECT_EQ(r.throws, 1);
}

}  // namespace
