// What the 3D view is made of: read from the engine's scene, the same every time.
#include <gtest/gtest.h>

#include "app/desktop/scene_collector.h"
#include "engine/media/camera.h"
#include "engine/media/line_renderer.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/game_object.h"
#include "engine/ui/text3d.h"

namespace {

using desktop::SceneCollector;
using desktop::SceneView;
using desktop::SolidShape;

// Each test starts with one camera, tagged MainCamera, and adds what it wants collected. Objects
// are made through `e`, and a frame is run before the view is read.
class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<engine::Camera>();
    camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
    cam->transform().SetPosition({0, 2, -10});
  }
  // Returns the renderer, not the object, so a test can set size and material directly and reach
  // the object through gameObject(). Layer 0 stays visible under the mask used below.
  engine::MeshRenderer* Solid(const std::string& name, engine::MeshShape kind, int layer = 0) {
    engine::GameObject* o = e.CreateObject(name);
    o->SetLayer(layer);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->shape = kind;
    return r;
  }
  engine::Engine e;
  engine::Camera* camera = nullptr;
};

TEST_F(SceneFixture, SolidsFollowCameraMaskActivityAndMaterial) {
  auto* box = Solid("Box", engine::MeshShape::Box);
  box->material().SetColor({1, 0, 0, 1});
  box->material().SetFloat("_cutoff", 0.4f);  // a dissolve under way on this renderer's own copy
  box->transform().SetLocalScale({2, 3, 4});
  // Only x is changed by the shape: (2, 3, 4) times (0.5, 1, 1) gives the (1, 3, 4) expected
  // below.
  box->size = {0.5f, 1, 1};
  auto* capsule = Solid("Capsule", engine::MeshShape::Capsule);
  capsule->size = {1, 2, 1};
  // Four solids that must be left out, each for a single reason: a masked layer, no shape, an
  // inactive object, a disabled renderer. One of them slipping through would make the count three.
  Solid("Hidden layer", engine::MeshShape::Sphere, 5);
  Solid("Nothing", engine::MeshShape::None);
  Solid("Inactive", engine::MeshShape::Sphere)->gameObject().SetActive(false);
  Solid("Disabled", engine::MeshShape::Sphere)->SetEnabled(false);
  // Clears bit 5 and keeps the other bits, so the solids on layer 0 stay in view.
  camera->cullingMask = engine::LayerMask(~(1u << 5));
  e.RunFrames(1);

  SceneView v;
  SceneCollector::Collect(e, v);
  ASSERT_TRUE(v.hasCamera);
  EXPECT_EQ(v.camera.position, engine::Vec3(0, 2, -10));
  EXPECT_EQ(v.camera.background, engine::Color(0.1f, 0.2f, 0.3f, 1));
  // Stops the test here if the count is wrong, as the checks below index both entries. The box
  // comes first, as it was created first.
  ASSERT_EQ(v.solids.size(), 2u);
  EXPECT_EQ(v.solids[0].shape, SolidShape::Box);
  EXPECT_EQ(v.solids[0].color, engine::Color(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(v.solids[0].look.cutoff, 0.4f);
  // The capsule never set a cutoff; 0 here shows that the box's value did not reach another
  // renderer's material.
  EXPECT_FLOAT_EQ(v.solids[1].look.cutoff, 0);
  EXPECT_EQ(v.solids[0].scale, engine::Vec3(1, 3, 4));  // transform scale times shape size
  // The capsule mesh is two units high, so a capsule of height 2 is not stretched.
  EXPECT_EQ(v.solids[1].shape, SolidShape::Capsule);
  EXPECT_EQ(v.solids[1].scale, engine::Vec3(1, 1, 1));
}

TEST_F(SceneFixture, NoCameraGivesAnEmptyViewNotACrash) {
  // The scene's one camera goes inactive while a visible box remains, so the missing camera is the
  // sole reason for the result.
  camera->gameObject().SetActive(false);
  Solid("Box", engine::MeshShape::Box);
  e.RunFrames(1);
  SceneView v;
  SceneCollector::Collect(e, v);
  EXPECT_FALSE(v.hasCamera);
}

TEST_F(SceneFixture, LinesLabelsAndBursts) {
  engine::GameObject* o = e.CreateObject("Aim");
  auto* line = o->AddComponent<engine::LineRenderer>();
  line->SetPositions({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  // Both ends are scaled by widthMultiplier: 0.2 * 2 gives 0.4 and 0.1 * 2 gives 0.2.
  line->startWidth = 0.2f;
  line->endWidth = 0.1f;
  line->widthMultiplier = 2;
  line->loop = true;
  auto* single = e.CreateObject("Dot")->AddComponent<engine::LineRenderer>();
  single->SetPositions({{0, 0, 0}});

  auto* label = e.CreateObject("Sign")->AddComponent<engine::Text3D>();
  label->SetText("GO");
  // 10 * 0.1 gives the world height of 1 expected below.
  label->fontSize = 10;
  label->characterSize = 0.1f;
  // A label whose text was not set; the count of one label below shows it is skipped.
  e.CreateObject("Blank")->AddComponent<engine::Text3D>();

  auto* fx = e.CreateObject("Confetti")->AddComponent<engine::ParticleSystem>();
  e.RunFrames(1);
  // Stopped after the frame, so nothing that frame started is still playing when the view is
  // collected.
  fx->Stop();

  SceneView v;
  SceneCollector::Collect(e, v);
  ASSERT_EQ(v.ribbons.size(), 1u);  // a single point draws nothing
  EXPECT_EQ(v.ribbons[0].points.size(), 4u);  // closed back to the start
  EXPECT_FLOAT_EQ(v.ribbons[0].startWidth, 0.4f);
  EXPECT_FLOAT_EQ(v.ribbons[0].endWidth, 0.2f);
  ASSERT_EQ(v.labels.size(), 1u);
  EXPECT_EQ(v.labels[0].text, "GO");
  EXPECT_FLOAT_EQ(v.labels[0].worldHeight, 1);
  EXPECT_TRUE(v.particles.empty());  // not playing

  fx->Play();
  e.RunSeconds(0.2);
  SceneCollector::Collect(e, v);
  ASSERT_FALSE(v.particles.empty());
  // No frame runs between the two collections, so the engine's state is the same and any
  // difference would come from collecting itself.
  SceneView again;
  SceneCollector::Collect(e, again);
  ASSERT_EQ(again.particles.size(), v.particles.size());
  EXPECT_EQ(again.particles[3].position, v.particles[3].position);  // same state, same burst
}

}  // namespace
