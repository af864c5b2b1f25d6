#pragma once
// Screenshots after a scenario: `grapple play` runs the scenario in a real window under a
// virtual X server and writes a picture; the same run is replayed headless (same seed, steps
// and screen size) so a test can work out where things are and look for them in the picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/scenario_feed.h"
#include "app/game_session.h"
#include "engine/ui/rect_transform.h"

namespace window_test {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // rows from the top
  const unsigned char* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
  // The pixel at game coordinates (origin bottom-left).
  const unsigned char* game(int x, int y) const { return at(x, height - 1 - y); }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

struct PlayResult {
  int status = -1;     // the game's exit status; 1000 + xvfb-run's when the game never ran
  std::string output;  // stdout and stderr together
};

// `grapple play ARGS` under xvfb-run, with `env` before it.
PlayResult PlayInWindow(const std::string& args, const std::string& env = "");

// The sum of the channel differences between a pixel and `c`.
int Diff(const unsigned char* p, engine::Color c);
// Within `r` (game pixels, origin bottom-left), how many pixels are close to `c`.
int PixelsNear(const Picture& pic, const engine::PixelRect& r, engine::Color c);
// How many pixels of the whole picture `keep(r, g, b)` accepts.
template <class Keep>
long Count(const Picture& pic, Keep keep) {
  long n = 0;
  for (size_t i = 0; i + 2 < pic.rgb.size(); i += 3) n += keep(pic.rgb[i], pic.rgb[i + 1], pic.rgb[i + 2]) ? 1 : 0;
  return n;
}

// Skips when no virtual display or no game program is at hand; a fresh picture file per test.
class WindowShot : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The picture of `scenario` when its steps end; `extra` adds options (--frames N, --at F,
  // --size WxH). A failed run fails the test with the game's output.
  Picture Shot(const std::string& scenario, const std::string& extra = "");
  // The same run headless, `frames` frames past the steps, with `overrides` replacing the
  // scenario's settings (e.g. "screen"); null (with a failure) when it cannot run. The session
  // lives until the next Replay or the end of the test.
  app::GameSession* Replay(const std::string& scenario, int frames, const nlohmann::json& overrides = {});
  // The frame time of the scenario last replayed.
  float replayFrameTime() const { return feed_.frameTime(); }

  std::filesystem::path out;

 private:
  desktop::ScenarioFeed feed_;
  std::unique_ptr<app::GameSession> session_;
};

}  // namespace window_test
