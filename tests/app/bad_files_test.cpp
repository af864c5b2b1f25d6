// Every kind of file the game reads, each broken the ways a damaged or hostile file is: a number
// beyond a double, nesting far deeper than any level needs, a literal JSON does not have. Each
// is refused with one error naming the file; none may end the process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "app/scenario_runner.h"
#include "engine/media/material.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

struct Kind {
  const char* name;
  const char* file;      // where the bad text goes, under the assets folder
  const char* wrapper;   // the file's text, with @ where the bad value sits
  std::vector<const char*> named;  // what the error must name
  // Loads it; false with `err` when refused.
  std::function<bool(const fs::path& root, std::string& err)> load;
};

engine::EngineConfig Config(const fs::path& root) {
  engine::EngineConfig c;
  c.assetsRoot = root;
  c.loadProjectSettings = false;
  return c;
}

TEST(BadFiles, EveryKindRefusesHugeNumbersDeepNestingAndInfinityWithOneErrorNamingTheFile) {
  engine::Log::SetStderr(false);
  fs::path root = fs::temp_directory_path() / ("gp_bad_files_" + std::to_string(::getpid()));
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  struct Bad {
    std::string value, reason;
  } bads[] = {{"1e400", "number overflow parsing '1e400'"},
              {"-1e400", "number overflow parsing '-1e400'"},
              {deep, "nested deeper than 256 levels"},
              {"Infinity", "malformed JSON"}};
  const Kind kinds[] = {
      {"scene", "scenes/bad.json", R"({"objects": [{"name": "A", "position": [@, 0, 0]}]})", {"scenes/bad.json"},
       [](const fs::path& r, std::string& err) { return engine::Engine(Config(r)).LoadSceneFileNow("scenes/bad.json", err); }},
      {"template", "prefabs/bad.json", R"({"name": "T", "position": [0, @, 0]})",
       {"scenes/places.json", "prefabs/bad.json"},
       [](const fs::path& r, std::string& err) {
         Write(r / "scenes/places.json", R"({"objects": [{"template": "prefabs/bad.json", "id": "t"}]})");
         return engine::Engine(Config(r)).LoadSceneFileNow("scenes/places.json", err);
       }},
      {"material", "materials/bad.json", R"({"floats": {"_Glossiness": @}})", {"materials/bad.json"},
       [](const fs::path& r, std::string& err) {
         engine::Engine e(Config(r));
         return engine::Material::LoadAsset("materials/bad.json", err) != nullptr;
       }},
      {"build list", "build.json", R"({"scenes": ["scenes/a.json"], "notes": @})", {"build.json"},
       [](const fs::path& r, std::string& err) { return engine::Engine(Config(r)).LoadBuildList(err); }},
      {"scenario", "scenario.json", R"({"seed": 1, "notes": [@], "steps": []})", {"scenario.json"},
       [](const fs::path& r, std::string& err) { return app::ScenarioRunner().LoadFile(r / "scenario.json", err); }},
  };
  for (const Kind& k : kinds)
    for (const Bad& b : bads) {
      std::string text = k.wrapper;
      text.replace(text.find('@'), 1, b.value);
      Write(root / k.file, text);
      std::string err;
      EXPECT_FALSE(k.load(root, err)) << k.name << " with " << b.value.substr(0, 10);
      for (const char* n : k.named) EXPECT_NE(err.find(n), std::string::npos) << k.name << ": " << err;
      EXPECT_NE(err.find(b.reason), std::string::npos) << k.name << ": " << err.substr(0, 300);
    }
  fs::remove_all(root);
}

}  // namespace
