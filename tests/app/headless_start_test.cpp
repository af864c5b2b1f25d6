// The headless commands run without the window front end or the level drawer: none of the
// window, GL, sound or drawing libraries is loaded, nor the program holding them; that program is
// found only beside `grapple`.
#include <gtest/gtest.h>

#include <elf.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string CommandOutput(const std::string& cmd, int* status = nullptr) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    int st = pclose(p);
    if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  }
  return out;
}

// The loader's account of the libraries it loads, or, for a static program, every file it opens.
std::string LoadedLibraries(const std::string& args, bool isStatic) {
  const std::string grapple = GP_BINARY_DIR "/app/grapple " + args;
  if (isStatic) return CommandOutput("cd " GP_SOURCE_DIR " && strace -f -qq -e trace=open,openat,execve " + grapple + " 2>&1 >/dev/null");
  return CommandOutput("cd " GP_SOURCE_DIR " && LD_DEBUG=libs " + grapple + " 2>&1 >/dev/null");
}

// Whether the program is linked statically: it has no dynamic loader (no interpreter header).
bool IsStatic(const char* file) {
  std::ifstream in(file, std::ios::binary);
  Elf64_Ehdr eh{};
  in.read(reinterpret_cast<char*>(&eh), sizeof eh);
  for (int i = 0; in && i < eh.e_phnum; ++i) {
    Elf64_Phdr ph{};
    in.seekg(static_cast<std::streamoff>(eh.e_phoff + static_cast<uint64_t>(i) * eh.e_phentsize));
    in.read(reinterpret_cast<char*>(&ph), sizeof ph);
    if (ph.p_type == PT_INTERP) return false;
  }
  return static_cast<bool>(in);
}

TEST(HeadlessStart, SimDemoAndCheckLoadNoWindowLibraries) {
  if (!std::filesystem::exists(GP_BINARY_DIR "/app/grapple")) GTEST_SKIP() << "build the grapple program first";
  const bool isStatic = IsStatic(GP_BINARY_DIR "/app/grapple");
  // A static program has no loader to ask: the files it opens tell what it loads.
  if (isStatic && CommandOutput("command -v strace").empty()) GTEST_SKIP() << "strace is needed to watch a static program";
  for (const char* args : {"sim assets/scenarios/level1_win.json", "demo --levels 1", "check level1"}) {
    std::string loaded = LoadedLibraries(args, isStatic);
    ASSERT_NE(loaded.find(isStatic ? "level1.json" : "libc.so"), std::string::npos) << args << ": nothing seen\n" << loaded;
    for (const char* lib : {"libSDL2", "libGL.so", "libGLX", "libasound", "libpulse", "libX11", "libcairo", "grapple-desktop"})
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

// A built program of the project, hard-linked (or copied) into `folder`.
void PlaceProgram(const char* name, const std::filesystem::path& folder) {
  const std::filesystem::path built = std::filesystem::path(GP_BINARY_DIR) / "app" / name;
  std::error_code ec;
  std::filesystem::create_hard_link(built, folder / name, ec);
  if (ec) std::filesystem::copy_file(built, folder / name);
}

// A fresh folder test-tmp/`name` of the build with the grapple program in its bin/.
std::filesystem::path FolderWithGrapple(const char* name) {
  const std::filesystem::path root = std::filesystem::path(GP_BINARY_DIR) / "test-tmp" / name;
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "bin");
  PlaceProgram("grapple", root / "bin");
  return root;
}

// `grapple play` with a display and `grapple render` hand over to grapple-desktop, looked for
// beside the program only: with none there, a grapple-desktop in the current folder or on PATH
// (here one that leaves a mark) is never run, and the command says what is missing.
TEST(HeadlessStart, DesktopProgramIsFoundBesideTheProgramOnly) {
  if (!std::filesystem::exists(GP_BINARY_DIR "/app/grapple-desktop")) GTEST_SKIP() << "build the grapple program first";
  namespace fs = std::filesystem;
  const fs::path root = FolderWithGrapple("desktop-program");
  fs::create_directories(root / "elsewhere");
  const fs::path decoy = root / "elsewhere" / "grapple-desktop";
  std::ofstream(decoy) << "#!/bin/sh\ntouch " << (root / "decoy-ran").string() << "\n";
  fs::permissions(decoy, fs::perms::owner_all);

  const std::string run = "cd " + (root / "elsewhere").string() + " && PATH=" + (root / "elsewhere").string() +
                          ":/usr/bin:/bin DISPLAY=:99 ASAN_OPTIONS=detect_leaks=0 " + (root / "bin" / "grapple").string() + " ";
  const std::string missing = (root / "bin" / "grapple-desktop").string() + " is missing";
  const std::string picture = (root / "picture.png").string();
  struct Case {
    std::string args, said;
  };
  const Case cases[] = {
      {"play --frames 1", "grapple play: no window front end: " + missing},
      {"render level1 --assets " GP_SOURCE_DIR "/assets -o " + picture, "grapple render: no level drawer: " + missing},
  };
  for (const Case& c : cases) {
    int status = 0;
    std::string said = CommandOutput(run + c.args + " 2>&1", &status);
    EXPECT_EQ(status, 1) << c.args << "\n" << said;
    EXPECT_NE(said.find(c.said), std::string::npos) << c.args << "\n" << said;
  }
  EXPECT_FALSE(fs::exists(root / "decoy-ran"));

  // Beside it, the desktop program runs the command with the same arguments.
  PlaceProgram("grapple-desktop", root / "bin");
  int status = 0;
  std::string said = CommandOutput(run + cases[1].args + " 2>&1", &status);
  EXPECT_EQ(status, 0) << said;
  EXPECT_NE(said.find("wrote " + picture + " (1 level)"), std::string::npos) << said;
  EXPECT_TRUE(fs::exists(picture));
  EXPECT_FALSE(fs::exists(root / "decoy-ran"));
  fs::remove_all(root);
}

// `grapple render` hands over before it builds any level's picture (grapple-desktop builds them
// again): a level that cannot be built does not stop the hand-over. Without grapple-desktop the
// bad level is still what is reported.
TEST(HeadlessStart, RenderHandsOverBeforeBuildingAnyLevel) {
  if (!std::filesystem::exists(GP_BINARY_DIR "/app/grapple")) GTEST_SKIP() << "build the grapple program first";
  namespace fs = std::filesystem;
  const fs::path root = FolderWithGrapple("render-hand-over");
  fs::create_directories(root / "assets" / "scenes");
  std::ofstream(root / "assets" / "build.json")
      << R"({"scenes": ["scenes/startup.json", "scenes/bootstrap.json", "scenes/level1.json"]})";
  std::ofstream(root / "assets" / "scenes" / "level1.json") << "{ not a scene";

  const std::string args = "render level1 --assets " + (root / "assets").string() + " -o " + (root / "p.png").string();
  const std::string run = "ASAN_OPTIONS=detect_leaks=0 " + (root / "bin" / "grapple").string() + " " + args + " 2>&1";
  int status = 0;
  std::string said = CommandOutput(run, &status);
  EXPECT_EQ(status, 2) << said;
  EXPECT_NE(said.find("grapple render: level 1: "), std::string::npos) << said;
  EXPECT_EQ(said.find("no level drawer"), std::string::npos) << said;

  const fs::path desktop = root / "bin" / "grapple-desktop";
  std::ofstream(desktop) << "#!/bin/sh\necho \"$@\" > " << (root / "ran").string() << "\n";
  fs::permissions(desktop, fs::perms::owner_all);
  said = CommandOutput(run, &status);
  EXPECT_EQ(status, 0) << said;
  std::ifstream ran(root / "ran");
  std::string line;
  std::getline(ran, line);
  EXPECT_EQ(line, args);
  fs::remove_all(root);
}

}  // namespace
