// The materialise loop through the engine's frames, and the stored colour ramp files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/media/shader.h"
#include "engine/runtime/assets.h"
#include "game/objects/ramp_asset.h"
#include "game/objects/spawn_effect.h"
#include "tests/game/objects/objects_fixture.h"

namespace {

using nlohmann::json;

class Spawn : public ObjectsTest {
 protected:
  // An effect fading the cutoff from 1 to 0 in a straight line over each pass, beside a
  // second renderer with the same material file.
  void BuildEffect(json settings) {
    settings["fadeIn"] = {{"keys", {{0, 1, -1, -1}, {1, 0, -1, -1}}}};
    json renderer = {{"type", "MeshRenderer"}, {"settings", {{"shape", "sphere"}, {"material", "materials/spawn_effect.json"}}}};
    Build(json::array(
        {{{"name", "Effect"},
          {"components", {renderer, {{"type", "SpawnEffect"}, {"settings", settings}}}},
          {"children", {{{"name", "Sparks"}, {"components", {{{"type", "ParticleSystem"}, {"settings", {{"loop", false}}}}}}}}}},
         {{"name", "Other"}, {"components", {renderer}}}}));
    fx_ = Get<SpawnEffect>("Effect");
    sparks_ = Get<engine::ParticleSystem>("Sparks");
  }
  float Cutoff(const std::string& name) const {
    return Get<engine::MeshRenderer>(name)->drawnMaterial()->GetFloat(engine::Shader::PropertyId("_cutoff"));
  }
  SpawnEffect* fx_ = nullptr;
  engine::ParticleSystem* sparks_ = nullptr;
};

TEST_F(Spawn, PassHoldRestartDrivesTheOwnMaterialsCutoff) {
  BuildEffect(json::object());  // 2 s passes, 1 s pause
  Frame();
  ASSERT_NE(fx_->ps, nullptr);
  EXPECT_FLOAT_EQ(sparks_->duration, 2);  // the burst lasts one pass
  const int plays = sparks_->playCount();
  struct Step {
    int frames;       // further frames at 1/60 s
    float cutoff;     // expected afterwards
    int extraPlays;   // particle restarts since the first frame
  } steps[] = {
      {59, 0.5f, 0},   // 1 s into the pass: half way
      {60, 0.0f, 0},   // 2 s: the pass is over
      {55, 0.0f, 0},   // held through the pause
      {10, 0.97f, 1},  // past 3 s: a new pass, replayed, dissolved again (a few frames into it)
  };
  for (const Step& s : steps) {
    Frame(s.frames);
    EXPECT_NEAR(Cutoff("Effect"), s.cutoff, 0.06f) << "after " << s.frames << " more frames";
    EXPECT_EQ(sparks_->playCount() - plays, s.extraPlays);
  }
  // The material file's own value stays with every other renderer using it.
  EXPECT_FLOAT_EQ(Cutoff("Other"), 1);
}

TEST_F(Spawn, APassOfNoLengthReadsAsFinished) {
  BuildEffect({{"spawnEffectTime", 0}, {"pause", 0.5}});
  Frame(3);
  EXPECT_FLOAT_EQ(Cutoff("Effect"), 0);  // fadeIn at progress 1, not a division by zero
}

TEST_F(Spawn, WithoutRendererOrParticlesTheTimerStillRuns) {
  Build(R"([{"name": "Bare", "components": [{"type": "SpawnEffect"}]}])");
  Frame(30);
  auto* fx = Get<SpawnEffect>("Bare");
  EXPECT_EQ(fx->ps, nullptr);
  EXPECT_EQ(fx->_renderer, nullptr);
  EXPECT_NEAR(fx->timer, 0.5f, 1e-4);
}

TEST(RampFile, TheShippedRampLoadsAndBadFilesAreRefusedNamingFileAndMember) {
  namespace fs = std::filesystem;
  const fs::path shipped = GP_SOURCE_DIR "/assets";
  const fs::path scratch = fs::temp_directory_path() / ("gp_ramps_" + std::to_string(::getpid()));
  const fs::path before = engine::Assets::Root();
  fs::create_directories(scratch / "ramps");
  fs::copy_file(shipped / "ramps/spawn_glow.json", scratch / "ramps/spawn_glow.json");
  std::ofstream(scratch / "ramps/sized.json") << R"({"size": 32})";
  std::ofstream(scratch / "ramps/typo.json") << R"({"sise": 32})";
  std::ofstream(scratch / "ramps/wrong.json") << R"({"gradient": {"colors": [[0, "blue-ish"]]}})";
  engine::Assets::SetRoot(scratch);

  std::string err;
  auto ramp = RampAsset::LoadAsset("ramps/spawn_glow.json", err);
  ASSERT_NE(ramp, nullptr) << err;
  EXPECT_EQ(ramp->size, 16);
  EXPECT_FALSE(ramp->up);
  EXPECT_TRUE(ramp->overwriteExisting);
  ASSERT_EQ(ramp->gradient.colorKeys.size(), 3u);
  EXPECT_NEAR(ramp->gradient.Evaluate(0.6f).g, 0.82f, 0.01f);

  // What a file leaves out keeps its default, the gradient an empty one.
  auto sized = RampAsset::LoadAsset("ramps/sized.json", err);
  ASSERT_NE(sized, nullptr) << err;
  EXPECT_EQ(sized->size, 32);
  EXPECT_TRUE(sized->overwriteExisting);
  EXPECT_TRUE(sized->gradient.colorKeys.empty());

  struct Bad {
    const char* path;
    const char* says;
  } bad[] = {{"ramps/typo.json", "unknown member 'sise'"},
             {"ramps/wrong.json", "member 'gradient'"},
             {"ramps/none.json", "none.json"},
             {"../ramps/spawn_glow.json", "leaves its folder"}};
  for (const Bad& b : bad) {
    err.clear();
    EXPECT_EQ(RampAsset::LoadAsset(b.path, err), nullptr) << b.path;
    EXPECT_NE(err.find(b.says), std::string::npos) << b.path << ": " << err;
    EXPECT_NE(err.find(b.path), std::string::npos) << "the error names the file: " << err;
  }
  engine::Assets::SetRoot(before);
  fs::remove_all(scratch);
}

}  // namespace
