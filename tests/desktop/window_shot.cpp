#include "tests/desktop/window_shot.h"

#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace window_test {

namespace fs = std::filesystem;

namespace {

bool LoadPng(const fs::path& file, Picture& out) {
  int n = 0;
  unsigned char* p = stbi_load(file.c_str(), &out.width, &out.height, &n, 3);
  if (!p) return false;
  out.rgb.assign(p, p + static_cast<size_t>(out.width) * out.height * 3);
  stbi_image_free(p);
  return true;
}

}  // namespace

PlayResult PlayInWindow(const std::string& args, const std::string& env) {
  fs::path dir = fs::temp_directory_path() / ("gp_window_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path log = dir / "out.txt", status = dir / "status.txt";
  fs::remove(status);
  // Under the sanitizers the window's process runs without the leak checker: the system's
  // OpenGL driver and message-bus library keep blocks to the end (as the JVM does in the
  // bridge tests). Memory errors are still caught; our own code's leaks are checked in-process.
  // The game's own status is written by the shell inside, since xvfb-run may report a failure
  // of its own clean-up after the game has ended. Each test process starts its search for a
  // free display elsewhere, so parallel tests do not race for the same one.
  std::string game = env + " ASAN_OPTIONS=detect_leaks=0 " GP_BINARY_DIR "/app/grapple play " + args + " >" +
                     log.string() + " 2>&1; echo $? >" + status.string();
  std::string cmd = "xvfb-run -a -n " + std::to_string(100 + getpid() % 800) +
                    " -s '-screen 0 1280x2048x24' sh -c '" + game + "' >/dev/null 2>&1";
  int raw = std::system(cmd.c_str());
  PlayResult r;
  std::ifstream st(status);
  if (!(st >> r.status)) r.status = WIFEXITED(raw) ? 1000 + WEXITSTATUS(raw) : -1;
  std::ifstream in(log);
  std::stringstream s;
  s << in.rdbuf();
  r.output = s.str();
  return r;
}

int Diff(const unsigned char* a, engine::Color c) {
  return std::abs(a[0] - static_cast<int>(c.r * 255)) + std::abs(a[1] - static_cast<int>(c.g * 255)) +
         std::abs(a[2] - static_cast<int>(c.b * 255));
}

int PixelsNear(const Picture& pic, const engine::PixelRect& r, engine::Color c) {
  int n = 0;
  for (int y = std::max(0, static_cast<int>(r.y)); y < std::min(pic.height, static_cast<int>(r.y + r.height)); ++y)
    for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(pic.width, static_cast<int>(r.x + r.width)); ++x)
      if (Diff(pic.game(x, y), c) < 60) ++n;
  return n;
}

void WindowShot::SetUp() {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
  if (!fs::exists(GP_BINARY_DIR "/app/grapple")) GTEST_SKIP() << "build the grapple program first";
  out = fs::temp_directory_path() / ("gp_shot_" + std::to_string(getpid()) + ".png");
  fs::remove(out);
}

void WindowShot::TearDown() {
  if (!out.empty()) fs::remove(out);
}

Picture WindowShot::Shot(const std::string& scenario, const std::string& extra) {
  fs::remove(out);
  PlayResult r = PlayInWindow("--scenario " + scenario + " --screenshot " + out.string() + " " + extra);
  Picture pic;
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(LoadPng(out, pic)) << r.output;
  return pic;
}

app::GameSession* WindowShot::Replay(const std::string& scenario, int frames, const nlohmann::json& overrides) {
  session_.reset();
  feed_ = desktop::ScenarioFeed{};
  std::string err;
  app::SessionOptions so;
  so.assetsRoot = GP_SOURCE_DIR "/assets";
  if (!feed_.Load(scenario, err, overrides.is_object() ? overrides : nlohmann::json::object())) {
    ADD_FAILURE() << err;
    return nullptr;
  }
  feed_.Configure(so);
  feed_.ScreenSize(so.screenWidth, so.screenHeight);  // as the window takes it
  session_ = std::make_unique<app::GameSession>(so);
  if (!feed_.Prepare(*session_, err) || !session_->Start(err) || !feed_.RunSteps(*session_, err)) {
    ADD_FAILURE() << scenario << ": " << err;
    session_.reset();
    return nullptr;
  }
  if (frames > 0) session_->engine().RunFrames(frames, feed_.frameTime());
  return session_.get();
}

}  // namespace window_test
