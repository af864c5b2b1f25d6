/*
 * Tests masking of forbidden words against the real word list and against broken ones written to a
 * temporary folder. Each engine loads its own list, so every case that needs a fresh load creates
 * a new engine.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/vexa_manager.h"
#include "ads/vexa_mask_word_manager.h"
#include "engine/runtime/engine.h"

namespace {

// Project settings are switched off because the temporary folder holds nothing but the word list.
engine::EngineConfig Assets(const std::filesystem::path& root) {
  engine::EngineConfig c;
  c.assetsRoot = root;
  c.loadProjectSettings = false;
  return c;
}

// A hit gives two asterisks whatever the word's length. A listed word inside a longer text, as in
// "admin1", changes nothing.
TEST(MaskWord, WholeTextCaseSensitiveMatchOnly) {
  engine::Engine e(Assets(GP_SOURCE_DIR "/assets"));
  auto& m = VexaManager::Instance();
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"admin", "**"},        {"管理员", "**"},        {"Admin", "Admin"},         {"ADMIN", "ADMIN"},
      {"admin1", "admin1"},   {" admin", " admin"},    {"我是管理员", "我是管理员"}, {"", ""},
      {"小明", "小明"},
  };
  for (const auto& c : cases) EXPECT_EQ(m.CheckMaskWord(c.text), c.expected) << c.text;
}

TEST(MaskWord, AssetIsLoadedOncePerEngine) {
  engine::Engine e(Assets(GP_SOURCE_DIR "/assets"));
  auto& first = VexaMaskWordManager::Instance();
  EXPECT_FALSE(first.dataArray.empty());
  // Comparing addresses alone would miss a reload into the same object; the added word would not
  // survive one.
  first.dataArray.push_back({"临时"});  // a second load would lose this
  EXPECT_EQ(&VexaMaskWordManager::Instance(), &first);
  EXPECT_EQ(VexaManager::Instance().CheckMaskWord("临时"), "**");
}

TEST(MaskWord, MissingOrMalformedAssetMasksNothingAndSaysWhy) {
  auto root = std::filesystem::temp_directory_path() / "gp_mask_word_test";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "resources/Vexa");
  struct Case {
    const char* content;  // nullptr: no asset at all
    const char* errorPart;
  } cases[] = {
      {nullptr, "not found"},
      {R"({"dataArray": [{"field": "admin"}, {"field": 3}]})", "dataArray[1]"},
      {R"({"words": []})", "dataArray"},
      {R"({"dataArray": [)", "malformed JSON"},
  };
  for (const auto& c : cases) {
    auto file = root / "resources/Vexa/VexaMaskWordData.json";
    // Removes the previous case's file, so that the nullptr case really finds none.
    std::filesystem::remove(file);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // engine reads it.
    if (c.content) std::ofstream(file) << c.content;
    std::vector<std::string> errors;  // outlives the engine, which may still log as it ends
    engine::Engine e(Assets(root));
    e.trace().AddListener([&](const nlohmann::json& ev) {
      if (ev["type"] == "log" && ev["level"] == "error") errors.push_back(ev["message"]);
    });
    // In the second case "admin" is a valid entry, yet it isn't masked: one bad entry rejects the
    // whole list.
    EXPECT_EQ(VexaManager::Instance().CheckMaskWord("admin"), "admin") << c.errorPart;
    // Exactly one error is expected, and the assertion also guards the access to errors[0].
    ASSERT_EQ(errors.size(), 1u) << c.errorPart;
    EXPECT_NE(errors[0].find(c.errorPart), std::string::npos) << errors[0];
  }
  std::filesystem::remove_all(root);
}

}  // namespace
