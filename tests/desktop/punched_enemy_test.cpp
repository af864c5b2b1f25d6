// A punched enemy in the window: level 4's guard, punched by the scripted throw, lies grey on
// the floor. Where its limbs are comes from the same run replayed headless.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/media/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/game_object.h"
#include "game/targets/enemy.h"
#include "tests/desktop/window_shot.h"

namespace {

const char* kPunch = GP_SOURCE_DIR "/tests/desktop/fixtures/punch_level4.json";

using PunchedEnemy = window_test::WindowShot;

TEST_F(PunchedEnemy, LiesGreyOnTheFloor) {
  const window_test::Picture pic = Shot(kPunch, "--frames 2");
  ASSERT_GT(pic.width, 0);

  // The same run headless: the guard is dead, a ragdoll, and its limbs rest near the floor.
  app::GameSession* session = Replay(kPunch, 2);
  ASSERT_TRUE(session);
  engine::GameObject* guard = session->engine().Find("Guard");
  ASSERT_TRUE(guard);
  Enemy* enemy = guard->GetComponent<Enemy>();
  ASSERT_TRUE(enemy && enemy->IsDead());
  const engine::Camera* cam = engine::Camera::main();
  ASSERT_TRUE(cam);

  int limbs = 0, grey = 0, red = 0;
  for (engine::Rigidbody* rb : guard->GetComponentsInChildren<engine::Rigidbody>()) {
    ++limbs;
    EXPECT_FALSE(rb->isKinematic) << rb->gameObject().name();
    engine::Collider* c = rb->gameObject().GetComponent<engine::Collider>();
    ASSERT_TRUE(c);
    EXPECT_LT(c->bounds().min().y, 0.4f) << rb->gameObject().name() << " is not down on the floor";
    engine::Vec3 s = cam->WorldToScreenPoint(c->worldCenter());
    // Each limb's centre, and a pixel around it, in the picture (origin top-left there).
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        int x = static_cast<int>(s.x) + dx, y = pic.height - 1 - static_cast<int>(s.y) + dy;
        if (!pic.contains(x, y)) continue;
        const unsigned char* p = pic.at(x, y);
        int r = p[0], g = p[1], b = p[2];
        // Grey under any light: the channels stay close; the living enemy's red does not.
        grey += std::abs(r - g) < 28 && std::abs(g - b) < 28 && r > 60;
        red += r > g + 60 && r > b + 60;
      }
  }
  EXPECT_GE(limbs, 10);
  EXPECT_GT(grey, limbs * 9 / 2) << grey << " grey pixels at " << limbs << " limbs";
  EXPECT_EQ(red, 0);
}

}  // namespace
