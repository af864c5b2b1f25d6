// Resources under assets/resources, refusal of paths that leave it, the log, and the JSON
// Lines trace writer.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/runtime/assets.h"
#include "engine/runtime/resources.h"
#include "engine/runtime/trace_writer.h"
#include "runtime_fixture.h"

namespace {

using engine::Engine;
using engine::Resources;

// Builds a tree with ordinary resources, a truncated JSON file, and links that stay inside the
// folder or lead out of it. secret.txt lies in the temporary root, two levels above
// assets/resources.
class ResourceFiles : public rt::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    Write("assets/resources/Vexa/Words.json", R"({"words": ["a", "b"]})");
    Write("assets/resources/tables/items.csv", "id,name\n1,rope\n");
    Write("assets/resources/notes.txt", "hello");
    Write("assets/resources/broken.json", "{\"a\": ");
    Write("secret.txt", "outside");
    std::filesystem::create_directories(assets() / "resources" / "links");
    std::filesystem::create_symlink(dir_ / "secret.txt", assets() / "resources" / "links" / "out.txt");
    // Leads back to the temporary root, so links/up/secret reaches secret.txt with no ".." in it;
    // a check of the path text alone would let it through.
    std::filesystem::create_symlink(dir_, assets() / "resources" / "links" / "up");
    std::filesystem::create_symlink(assets() / "resources" / "notes.txt", assets() / "resources" / "links" / "in.txt");
  }
};

TEST_F(ResourceFiles, LoadedByPathWithOrWithoutExtension) {
  Engine e(Config());
  auto j = Resources::LoadJson("Vexa/Words");
  ASSERT_TRUE(j);
  EXPECT_EQ((*j)["words"][1], "b");
  EXPECT_EQ(Resources::LoadText("tables/items"), std::string("id,name\n1,rope\n"));
  EXPECT_EQ(Resources::LoadText("notes.txt"), std::string("hello"));
  EXPECT_EQ(Resources::LoadText("links/in"), std::string("hello"));  // a link that stays inside
}

TEST_F(ResourceFiles, PathsLeavingTheFolderAreRefusedWithAnError) {
  engine::Log::SetStderr(false);
  Engine e(Config());
  rt::ErrorLog errors(e);
  // The first two lead to assets/secret, where no file exists, yet the error must say refused and
  // not report a missing file. The link cases omit .txt, so the check has to hold for the file
  // finally found, not just for the name given.
  const std::string refused[] = {"../secret", "Vexa/../../secret", "/etc/passwd", (dir_ / "secret.txt").string(),
                                 "links/out", "links/up/secret"};
  for (const std::string& p : refused) {
    size_t before = errors.lines().size();
    EXPECT_FALSE(Resources::LoadText(p)) << p;
    ASSERT_EQ(errors.lines().size(), before + 1) << p;
    EXPECT_NE(errors.lines().back().find("refused"), std::string::npos) << errors.lines().back();
  }
  EXPECT_FALSE(Resources::LoadText("missing"));
  EXPECT_EQ(errors.lines().back(), "resource 'missing' not found");
  EXPECT_FALSE(Resources::LoadJson("broken"));
  // The file ends after six characters, so the parser fails at column 7, just past them.
  EXPECT_EQ(errors.lines().back().rfind("resources/broken: malformed JSON at line 1, column 7", 0), 0u)
      << errors.lines().back();
}

// Resolved paths are those of the general rule (every link followed), also once the base folder
// has been resolved before and is then swapped for a link to another folder.
TEST_F(ResourceFiles, ResolvedPathsFollowLinksAndAFolderSwappedAfterUse) {
  namespace fs = std::filesystem;
  const fs::path base = assets() / "resources";
  Write("elsewhere/notes.txt", "other");
  // Absent files, an absent folder, a trailing slash and a name below a regular file must resolve
  // too: this step settles where a path points, not whether something exists there.
  const std::string cases[] = {"notes.txt", "Vexa/Words.json", "missing.txt", "nofolder/missing.txt",
                               "./notes.txt", "Vexa/", "links/in.txt", "notes.txt/below"};
  auto check = [&](const std::string& when) {
    for (const std::string& rel : cases) {
      std::string err;
      auto got = engine::Assets::ResolveInside(base, rel, err);
      ASSERT_TRUE(got) << when << ": " << rel << ": " << err;
      EXPECT_EQ(*got, fs::weakly_canonical(base / rel)) << when << ": " << rel;
    }
  };
  check("first use");
  check("second use");
  // The real folder has to move away first, because create_symlink fails when the name is already
  // taken.
  fs::rename(base, assets() / "kept");
  fs::create_directories(dir_ / "elsewhere" / "links");
  fs::create_symlink(dir_ / "elsewhere", base);
  check("after the swap");
  std::string err;
  // Being inside is judged against where the base points now: this result lies outside assets and
  // is still accepted.
  EXPECT_EQ(engine::Assets::ResolveInside(base, "notes.txt", err), fs::canonical(dir_ / "elsewhere" / "notes.txt"));
  EXPECT_FALSE(engine::Assets::ResolveInside(base, "../secret.txt", err));
}

TEST(TraceWriter, OneLinePerEventEvenWithInvalidUtf8) {
  engine::Log::SetStderr(false);
  Engine e;
  std::ostringstream out;
  {
    // The inner scope ends the writer's life before the last log message. Its destruction must
    // detach it from the trace, or a third line would appear in the output.
    engine::TraceWriter w(e.trace(), out);
    e.Frame(0.25f);
    engine::Log::Info("ready");
    e.trace().Emit("label", [](nlohmann::json& j) {
      j["object"] = "Title";
      j["text"] = std::string("bad \xff\xfe bytes");
    });
    EXPECT_EQ(w.linesWritten(), 2);
  }
  engine::Log::Info("after the writer is gone");
  std::istringstream in(out.str());
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], (nlohmann::json{{"type", "log"}, {"level", "info"}, {"message", "ready"}, {"frame", 1}, {"t", 0.25}}));
  // Each of the two invalid bytes becomes its own U+FFFD (EF BF BD in UTF-8), which keeps the line
  // parseable.
  EXPECT_EQ(lines[1]["text"], "bad \xEF\xBF\xBD\xEF\xBF\xBD bytes");
  engine::Log::SetStderr(true);
}

}  // namespace
