// The headless commands run without the window front end or the level drawer: none of the
// window, GL, sound or drawing libraries (nor the modules holding them) is loaded.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::string LoadedLibraries(const std::string& args) {
  std::string cmd = "cd " GP_SOURCE_DIR " && LD_DEBUG=libs " GP_BINARY_DIR "/app/grapple " + args +
                    " 2>&1 >/dev/null";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

TEST(HeadlessStart, SimDemoAndCheckLoadNoWindowLibraries) {
  if (!std::filesystem::exists(GP_BINARY_DIR "/app/grapple")) GTEST_SKIP() << "build the grapple program first";
  for (const char* args : {"sim assets/scenarios/level1_win.json", "demo --levels 1", "check level1"}) {
    std::string loaded = LoadedLibraries(args);
    ASSERT_NE(loaded.find("libBulletDynamics"), std::string::npos) << args << ": no loader lines\n" << loaded;
    for (const char* lib : {"libSDL2", "libGL.so", "libGLX", "libasound", "libpulse", "libX11", "libcairo", "grapple-desktop",
                            "grapple-render"})
      EXPECT_EQ(loaded.find(lib), std::string::npos) << args << " loaded " << lib;
  }
}

}  // namespace
