// The shipped player rig as a sight check meets it: a ray toward the character names the
// object tagged "Player".
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/scene_loader.h"

namespace {

TEST(PlayerRig, ASightRayFindsTheTaggedPlayer) {
  engine::EngineConfig c;
  c.assetsRoot = GP_SOURCE_DIR "/assets";
  engine::Engine e(c);
  engine::Log::SetStderr(false);
  nlohmann::json scene = {{"objects", {{{"template", "prefabs/player_rig.json"}, {"position", {2, 0, 0}}}}}};
  engine::SceneLoader::Result r;
  std::string err;
  ASSERT_TRUE(engine::SceneLoader::BuildSceneJson("sight.json", scene, r, err)) << err;
  for (auto& o : r.objects) e.Adopt(std::move(o));
  e.ActivateInWorld(r.roots, 1);
  e.RunFrames(1);

  // From an enemy's eye to the player's chest and head height.
  for (float y : {0.8f, 1.5f}) {
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast({-8, y, 0}, {1, 0, 0}, hit, 20)) << y;
    EXPECT_TRUE(hit.gameObject().CompareTag("Player")) << hit.gameObject().name() << " at " << y;
  }
}

}  // namespace
