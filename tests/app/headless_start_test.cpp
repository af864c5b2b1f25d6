// The headless commands run without the window front end or the level drawer: none of the
// window, GL, sound or drawing libraries (nor the modules holding them) is loaded.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

std::string CommandOutput(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
  }
  return out;
}

std::string LoadedLibraries(const std::string& args) {
  return CommandOutput("cd " GP_SOURCE_DIR " && LD_DEBUG=libs " GP_BINARY_DIR "/app/grapple " + args + " 2>&1 >/dev/null");
}

TEST(HeadlessStart, SimDemoAndCheckLoadNoWindowLibraries) {
  if (!std::filesystem::exists(GP_BINARY_DIR "/app/grapple")) GTEST_SKIP() << "build the grapple program first";
  for (const char* args : {"sim assets/scenarios/level1_win.json", "demo --levels 1", "check level1"}) {
    std::string loaded = LoadedLibraries(args);
    ASSERT_NE(loaded.find("libc.so"), std::string::npos) << args << ": no loader lines\n" << loaded;
    for (const char* lib : {"libSDL2", "libGL.so", "libGLX", "libasound", "libpulse", "libX11", "libcairo", "grapple-desktop",
                            "grapple-render"})
      EXPECT_EQ(loaded.find(lib), std::string::npos) << args << " loaded " << lib;
  }
}

// --timing adds one line on stderr and leaves what the command prints on stdout as it was.
TEST(HeadlessStart, TimingLineOnStderrOnly) {
  if (!std::filesystem::exists(GP_BINARY_DIR "/app/grapple")) GTEST_SKIP() << "build the grapple program first";
  const std::string grapple = "cd " GP_SOURCE_DIR " && " GP_BINARY_DIR "/app/grapple ";
  for (std::string args : {"sim assets/scenarios/level1_win.json", "demo --levels 1"}) {
    std::string plain = CommandOutput(grapple + args + " 2>/dev/null");
    std::string timed = CommandOutput(grapple + args + " --timing 2>/dev/null");
    ASSERT_FALSE(plain.empty()) << args;
    EXPECT_EQ(timed, plain) << args;
    std::string line = CommandOutput(grapple + args + " --timing 2>&1 >/dev/null");
    double first = -1, before = -1, done = -1;
    const std::string head = "grapple " + args.substr(0, args.find(' ')) +
                             ": timing: first frame at %lf ms after process start (%lf ms before main), done at %lf ms";
    ASSERT_EQ(std::sscanf(line.c_str(), head.c_str(), &first, &before, &done), 3) << line;
    EXPECT_GT(before, 0) << line;
    EXPECT_GT(first, before) << line;
    EXPECT_GT(done, first) << line;
  }
}

}  // namespace
