// A punched enemy in the window: level 4's guard, punched by the scripted throw, lies grey on
// the floor. Where its limbs are comes from the same run replayed headless.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/desktop/scenario_feed.h"
#include "app/game_session.h"
#include "engine/media/camera.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/game_object.h"
#include "game/targets/enemy.h"

namespace {

namespace fs = std::filesystem;

const char* kPunch = GP_SOURCE_DIR "/tests/desktop/fixtures/punch_level4.json";

// Runs `grapple play` under a virtual display; its exit status (1000 + xvfb-run's when it never ran).
int PlayInWindow(const std::string& args, std::string& output) {
  fs::path dir = fs::temp_directory_path() / ("gp_punch_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path log = dir / "out.txt", status = dir / "status.txt";
  fs::remove(status);
  std::string game = "ASAN_OPTIONS=detect_leaks=0 " GP_BINARY_DIR "/app/grapple play " + args + " >" + log.string() +
                     " 2>&1; echo $? >" + status.string();
  std::string cmd = "xvfb-run -a -n " + std::to_string(600 + getpid() % 300) +
                    " -s '-screen 0 1024x1280x24' sh -c '" + game + "' >/dev/null 2>&1";
  int raw = std::system(cmd.c_str());
  std::ifstream in(log);
  std::stringstream s;
  s << in.rdbuf();
  output = s.str();
  int code = -1;
  std::ifstream st(status);
  if (!(st >> code)) code = WIFEXITED(raw) ? 1000 + WEXITSTATUS(raw) : -1;
  return code;
}

TEST(PunchedEnemy, LiesGreyOnTheFloor) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  if (!fs::exists(GP_BINARY_DIR "/app/grapple")) GTEST_SKIP() << "build the grapple program first";
  fs::path shot = fs::temp_directory_path() / ("gp_punched_" + std::to_string(getpid()) + ".png");
  std::string output;
  ASSERT_EQ(PlayInWindow(std::string("--scenario ") + kPunch + " --frames 2 --screenshot " + shot.string(), output), 0)
      << output;
  int w = 0, h = 0, n = 0;
  unsigned char* px = stbi_load(shot.c_str(), &w, &h, &n, 3);
  ASSERT_TRUE(px) << output;
  fs::remove(shot);

  // The same run headless: the guard is dead, a ragdoll, and its limbs rest near the floor.
  desktop::ScenarioFeed feed;
  std::string err;
  ASSERT_TRUE(feed.Load(kPunch, err)) << err;
  app::SessionOptions so;
  so.assetsRoot = GP_SOURCE_DIR "/assets";
  feed.Configure(so);
  app::GameSession session(so);
  ASSERT_TRUE(feed.Prepare(session, err) && session.Start(err) && feed.RunSteps(session, err)) << err;
  session.engine().RunFrames(2, feed.frameTime());
  engine::GameObject* guard = session.engine().Find("Guard");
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
        int x = static_cast<int>(s.x) + dx, y = h - 1 - static_cast<int>(s.y) + dy;
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 3;
        int r = p[0], g = p[1], b = p[2];
        // Grey under any light: the channels stay close; the living enemy's red does not.
        grey += std::abs(r - g) < 28 && std::abs(g - b) < 28 && r > 60;
        red += r > g + 60 && r > b + 60;
      }
  }
  stbi_image_free(px);
  EXPECT_GE(limbs, 10);
  EXPECT_GT(grey, limbs * 9 / 2) << grey << " grey pixels at " << limbs << " limbs";
  EXPECT_EQ(red, 0);
}

}  // namespace
