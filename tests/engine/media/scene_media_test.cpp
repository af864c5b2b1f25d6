/*
 * Checks that scenes can declare cameras, meshes, sounds, particles and lines with their assets,
 * that bad settings are refused with a useful message, and how materials and line points behave at
 * run time. The scene tests write JSON and sound files into the temporary assets folder, start the
 * engine, and load the scene by its path. The remaining tests build objects in code. Loaded
 * components are then looked up by object name and compared with the values in the JSON.
 */
#include <gtest/gtest.h>


#include "engine/media/audio_source.h"
#include "engine/media/blurred_background_image.h"
#include "engine/media/camera.h"
#include "engine/media/line_renderer.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/media/shader.h"
#include "engine/ui/text3d.h"
#include "media_fixture.h"

using engine::Material;
using engine::Shader;

namespace {

class SceneMediaTest : public mt::MediaTest {};

// Writes past the end of a line every frame, as a path index gone wrong would.
class BadIndex : public engine::Component {
 public:
  // Goes up only when both bad calls have returned, which shows that they do not throw or stop the
  // component.
  int after = 0;
  void EveryFrame() override {
    auto* line = gameObject().GetComponent<engine::LineRenderer>();
    line->SetPosition(5, {});
    line->SetPosition(-1, {});
    ++after;
  }
};

TEST_F(SceneMediaTest, ScenesDeclareMediaComponentsAndAssets) {
  // 2000 sample frames at 1000 per second make a clip of 2 s, the length checked on the loaded
  // source below.
  WriteAsset("audio/win.wav", mt::Wav(1000, 1, 2000));
  WriteAsset("materials/grey.json", R"({"color": "#808080", "floats": {"_cutoff": 0.25},
                                         "textures": {"_MainTex": "textures/skin.png"}})");
  // "@cam" refers to an object by its "id", not by its name "Main Camera". The setting ends up
  // pointing at the BlurSource component on that object.
  WriteAsset("scenes/level.json", R"({"objects": [
    {"id": "cam", "name": "Main Camera", "tag": "MainCamera", "components": [
      {"type": "Camera", "settings": {"fieldOfView": 40, "backgroundColor": [0, 0, 1], "cullingMask": 3,
                                     "rect": [0, 0, 0.5, 1]}},
      {"type": "BlurSource"}]},
    {"name": "Panel", "components": [{"type": "BlurredBackgroundImage", "settings": {"source": "@cam"}}]},
    {"name": "Wall", "components": [
      {"type": "MeshRenderer", "settings": {"shape": "capsule", "material": "materials/grey.json"}},
      {"type": "AudioSource", "settings": {"clip": "audio/win.wav", "volume": 0.5}},
      {"type": "ParticleSystem", "settings": {"duration": 2, "loop": false}},
      {"type": "LineRenderer", "settings": {"positions": [[0, 0, 0], [1, 2, 3]], "startWidth": 0.3}},
      {"type": "Text3D", "settings": {"text": "12", "characterSize": 0.2}}]}
  ]})");
  Start();
  std::string err;
  // The scene names its assets by path, so they all have to be written before this call.
  ASSERT_TRUE(e_->LoadSceneFileNow("scenes/level.json", err)) << err;
  auto* cam = engine::Camera::main();
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->fieldOfView, 40);
  EXPECT_EQ(cam->cullingMask.value, 3u);
  EXPECT_EQ(cam->rect, (engine::ViewRect{0, 0, 0.5f, 1}));
  auto* panel = e_->Find("Panel")->GetComponent<engine::BlurredBackgroundImage>();
  EXPECT_EQ(panel->blurSource(), cam->gameObject().GetComponent<engine::BlurSource>());

  auto* wall = e_->Find("Wall");
  auto* mesh = wall->GetComponent<engine::MeshRenderer>();
  EXPECT_EQ(mesh->shape, engine::MeshShape::Capsule);
  ASSERT_TRUE(mesh->sharedMaterial);
  // The hex pair 80 is 128, so each colour channel is 128/255, about 0.502.
  EXPECT_NEAR(mesh->sharedMaterial->color().r, 128 / 255.f, 1e-3f);
  EXPECT_FLOAT_EQ(mesh->sharedMaterial->GetFloat(Shader::PropertyId("_cutoff")), 0.25f);
  // No picture is written in this test, yet the scene loads: the texture is known by its path.
  EXPECT_EQ(mesh->sharedMaterial->GetTexture(Shader::PropertyId("_MainTex"))->path, "textures/skin.png");
  EXPECT_FLOAT_EQ(wall->GetComponent<engine::AudioSource>()->clip->length(), 2);
  EXPECT_EQ(wall->GetComponent<engine::LineRenderer>()->GetPosition(1), (engine::Vec3{1, 2, 3}));
  EXPECT_EQ(wall->GetComponent<engine::Text3D>()->text(), "12");

  // Particles play on awake for their duration of game time.
  auto* ps = wall->GetComponent<engine::ParticleSystem>();
  EXPECT_TRUE(ps->isPlaying());
  // Runs just past the 2 s duration; with "loop" off the system has to stop by itself.
  e_->RunSeconds(2.1, 1.f / 60);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(SceneMediaTest, BadMediaSettingsRefuseTheScene) {
  // The number is replaced by text. The scene that uses this material must fail too, and name the
  // exact setting, "floats._cutoff".
  WriteAsset("materials/bad.json", R"({"color": [1, 0, 0], "floats": {"_cutoff": "high"}})");
  WriteAsset("materials/typo.json", R"({"colour": [1, 0, 0]})");
  WriteAsset("scenes/a.json", R"({"objects": [{"name": "W", "components": [
    {"type": "MeshRenderer", "settings": {"material": "materials/bad.json"}}]}]})");
  WriteAsset("scenes/b.json", R"({"objects": [{"name": "W", "components": [
    {"type": "MeshRenderer", "settings": {"shape": "cube"}}]}]})");
  WriteAsset("scenes/c.json", R"({"objects": [{"name": "W", "components": [
    {"type": "AudioSource", "settings": {"clip": "audio/none.wav"}}]}]})");
  Start();
  struct Case {
    const char* scene;
    const char* mention;
  } cases[] = {
      {"scenes/a.json", "floats._cutoff"},
      {"scenes/b.json", "unknown shape 'cube'"},
      {"scenes/c.json", "audio/none.wav"},
  };
  for (const Case& c : cases) {
    // A fresh string for every case, so a message left over from an earlier one cannot satisfy the
    // check.
    std::string err;
    EXPECT_FALSE(e_->LoadSceneFileNow(c.scene, err)) << c.scene;
    EXPECT_NE(err.find(c.mention), std::string::npos) << err;
  }
  std::string err;
  // An unknown key is an error; otherwise a misspelt setting would be dropped unnoticed and the
  // material would keep its default colour.
  EXPECT_FALSE(Material::LoadAsset("materials/typo.json", err));
  EXPECT_NE(err.find("'colour'"), std::string::npos) << err;
  // A texture path that climbs out of the folder is refused while the JSON is read, with no scene
  // or renderer involved.
  auto m = Material::FromJson(nlohmann::json::parse(R"({"textures": {"_MainTex": "../../secret.png"}})"), "m.json", err);
  EXPECT_FALSE(m);
  EXPECT_NE(err.find("leaves its folder"), std::string::npos) << err;
}

TEST_F(SceneMediaTest, RendererInstancesAndMaterialSwap) {
  Start();
  auto shared = std::make_shared<Material>("normal");
  auto* a = e_->CreateObject("A")->AddComponent<engine::MeshRenderer>();
  auto* b = e_->CreateObject("B")->AddComponent<engine::MeshRenderer>();
  a->SetMaterial(shared);
  b->SetMaterial(shared);
  int cutoff = Shader::PropertyId("_cutoff");
  // Asking for material() gives this renderer a copy of its own, so the change reaches neither the
  // shared material nor the other renderer. Writing through sharedMaterial would change both.
  a->material().SetFloat(cutoff, 0.7f);  // a's own copy
  EXPECT_FALSE(shared->HasProperty(cutoff));
  EXPECT_EQ(b->sharedMaterial, shared);
  auto grey = std::make_shared<Material>("grey");
  // Setting a material after that replaces the private copy, so the renderer is back to using a
  // shared one.
  a->SetMaterial(grey);
  EXPECT_EQ(a->sharedMaterial, grey);
  // The number given for a name can be turned back into the name, and different names get
  // different numbers.
  EXPECT_EQ(Shader::PropertyName(cutoff), "_cutoff");
  EXPECT_NE(Shader::PropertyId("_GrabTexture"), cutoff);
}

TEST_F(SceneMediaTest, LinePointsOutOfRangeAreLoggedAndChangeNothing) {
  Start();
  auto* obj = e_->CreateObject("Rope");
  auto* line = obj->AddComponent<engine::LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(1, {4, 5, 6});
  line->SetPositionCount(-1);  // a count taken below zero
  EXPECT_EQ(line->positionCount(), 0);
  // Growing again from zero starts with fresh points, so point 1 has to be set once more; point 0
  // stays at the origin.
  line->SetPositionCount(2);
  line->SetPosition(1, {4, 5, 6});
  auto* bad = obj->AddComponent<BadIndex>();
  // Three frames with two bad calls each make six bad writes, but only one error per frame is
  // expected.
  e_->RunFrames(3, 1.f / 60);
  EXPECT_EQ(bad->after, 3);  // the caller carries on
  EXPECT_EQ(line->positions, (std::vector<engine::Vec3>{{}, {4, 5, 6}}));
  // Reading out of range gives a zero point. It happens before the errors are gathered, so it must
  // not add a fourth.
  EXPECT_EQ(line->GetPosition(7), (engine::Vec3{}));
  auto errors = Errors();
  ASSERT_EQ(errors.size(), 3u);  // once per frame, however many bad calls it made
  // The message comes from the first bad call of the frame, index 5, and states how many points
  // the line has.
  EXPECT_NE(errors[0].find("point 5 outside the 2 points"), std::string::npos) << errors[0];

  // In local space the points move with the object: (1, 0, 0) on an object at (0, 10, 0) becomes
  // (1, 10, 0). SetPositions replaces the whole list, leaving a single point.
  line->useWorldSpace = false;
  line->SetPositions({{1, 0, 0}});
  obj->transform().SetPosition({0, 10, 0});
  EXPECT_EQ(line->WorldPositions()[0], (engine::Vec3{1, 10, 0}));
}

}  // namespace
