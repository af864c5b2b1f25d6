// The quick JSON path against the general parser: what it accepts reads the same, value and
// type; what it declines (malformed, or outside what it handles) is left to the general one.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/runtime/json_parser.h"
#include "engine/runtime/json_reader.h"

namespace json_parser_test {

using nlohmann::json;

// Equal and of the same types all the way down (1, 1u and 1.0 compare equal as values).
bool SameTyped(const json& a, const json& b) {
  if (a.type() != b.type() || a != b) return false;
  if (a.is_object()) {
    for (auto ia = a.begin(), ib = b.begin(); ia != a.end(); ++ia, ++ib)
      if (ia.key() != ib.key() || !SameTyped(*ia, *ib)) return false;
  } else if (a.is_array()) {
    for (size_t i = 0; i < a.size(); ++i)
      if (!SameTyped(a[i], b[i])) return false;
  } else if (a.is_number_float()) {
    return std::signbit(a.get<double>()) == std::signbit(b.get<double>());
  }
  return true;
}

TEST(JsonParser, ReadsWhatTheGeneralParserReadsAndDeclinesTheRest) {
  struct Case {
    const char* text;
    bool accepted;
  } cases[] = {
      {R"({"a": [1, -2, 3.5, -0, -0.0, 1e2, 1E-2, 2.5e+3, 0, 18446744073709551615]})", true},
      {R"([18446744073709551616, -9223372036854775808, -9223372036854775809, 1e308])", true},
      {R"({"k": 1, "k": {"x": true}, "b": [false, null, [], {}]})", true},
      {"\"esc \\\" \\\\ \\/ \\b \\f \\n \\r \\t\"", true},
      {"{\"\xe5\x85\xb3\xe5\x8d\xa1\": \"\xc3\xa9 \xf0\x9f\x98\x80 \xef\xbf\xbd\"}", true},
      {" \t\r\n 7 \n", true},
      // Declined but read by the general parser.
      {R"("\u00e9 \ud83d\ude00")", false},
      {"\xef\xbb\xbf{}", false},
      {"1e-400", false},
      // Malformed or out of range: declined, and the general parser refuses them too.
      {"", false}, {"{", false}, {"[1,]", false}, {"{\"a\" 1}", false}, {"{\"a\": 1,}", false},
      {"01", false}, {"1.", false}, {".5", false}, {"-", false}, {"+1", false}, {"1e", false},
      {"tru", false}, {"nul", false}, {"[1] x", false}, {"{} {}", false}, {"1e400", false},
      {"\"a\nb\"", false}, {"\"\\x\"", false}, {"\"open", false}, {"{1: 2}", false},
      {"\"\xc0\xaf\"", false}, {"\"\xed\xa0\x80\"", false}, {"\"\xf4\x90\x80\x80\"", false},
      {"\"\xe5\x85\"", false}, {"\"\x80\"", false}, {"[\"a\" \"b\"]", false}, {"NaN", false},
  };
  for (const Case& c : cases) {
    json quick;
    bool ok = engine::JsonParser::Parse(c.text, 256, quick);
    EXPECT_EQ(ok, c.accepted) << c.text;
    json general;
    try {
      general = json::parse(c.text);
    } catch (const json::exception&) {
      EXPECT_FALSE(ok) << "accepted what the general parser refuses: " << c.text;
      continue;
    }
    if (ok) {
      EXPECT_TRUE(SameTyped(quick, general)) << c.text << "\n" << quick.dump() << "\n" << general.dump();
    }
  }
}

TEST(JsonParser, NestingPastTheBoundIsDeclinedAndRefusedByTheReader) {
  json out;
  EXPECT_TRUE(engine::JsonParser::Parse("[[[]]]", 3, out));
  EXPECT_FALSE(engine::JsonParser::Parse("[[[[]]]]", 3, out));
  std::string err;
  EXPECT_FALSE(engine::JsonReader::Parse("deep.json", "[[[[]]]]", out, err, 3));
  EXPECT_EQ(err, "deep.json: nested deeper than 3 levels");
}

// Every data file of the game takes the quick way and reads as the general parser reads it.
TEST(JsonParser, EveryAssetFileTakesTheQuickWay) {
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(GP_SOURCE_DIR "/assets")) {
    if (entry.path().extension() != ".json") continue;
    std::string text, err;
    ASSERT_TRUE(engine::JsonReader::ReadBytes(entry.path(), entry.path().string(), text, err)) << err;
    json quick;
    ASSERT_TRUE(engine::JsonParser::Parse(text, engine::InputLimits::kMaxDepth, quick)) << entry.path();
    EXPECT_TRUE(SameTyped(quick, json::parse(text))) << entry.path();
    ++files;
  }
  EXPECT_GT(files, 40);
}

}  // namespace json_parser_test
