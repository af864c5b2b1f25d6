// The preferences store: restart, commits at the end of the frame, crash safety under
// SIGKILL, corrupt files set aside, UTF-8 keys and values.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/runtime/assets.h"
#include "engine/runtime/preferences.h"
#include "runtime_fixture.h"

namespace {

using engine::Engine;
using engine::PreferenceStore;
using engine::Prefs;

class Preferences : public rt::TempDirTest {
 protected:
  std::filesystem::path file() const { return data() / "preferences.json"; }
};

TEST_F(Preferences, CommittedAtEndOfFrameAndSurviveARestart) {
  const std::string key = "名前 \"quoted\"\n🙂";
  const std::string value = "关卡 ünïcödé \\ tab\t end";
  {
    Engine e(Config());
    Prefs::SetInt("LEVEL", 4);
    Prefs::SetString(key, value);
    Prefs::SetInt("gone", 1);
    Prefs::DeleteKey("gone");
    EXPECT_FALSE(std::filesystem::exists(file()));  // not before the end of the frame
    e.Frame(1.f / 60);
    EXPECT_TRUE(std::filesystem::exists(file()));
    EXPECT_EQ(PreferenceStore(file()).GetInt("LEVEL"), 4);
    Prefs::SetInt("LEVEL", 5);  // made outside a frame: saved when the engine ends
  }
  Engine e(Config());
  EXPECT_EQ(Prefs::GetInt("LEVEL"), 5);
  EXPECT_EQ(Prefs::GetString(key), value);
  EXPECT_FALSE(Prefs::HasKey("gone"));
  EXPECT_EQ(Prefs::GetInt("absent", -3), -3);
  EXPECT_EQ(Prefs::GetString("absent", "def"), "def");
}

// A child process commits without pause; the parent kills it at a varying moment. Every
// time, the file left behind must be a complete commit, never older than one seen before.
TEST_F(Preferences, KilledDuringCommitsLeavesACompleteEarlierOrLaterFile) {
  std::filesystem::create_directories(data());
  engine::Log::SetStderr(false);
  int last = 0;
  for (int round = 0; round < 40; ++round) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      PreferenceStore store(file());
      for (int n = store.GetInt("n") + 1;; ++n) {
        store.SetInt("n", n);
        // A large value makes a torn write likely if the store ever wrote in place.
        store.SetString("pad", std::string(20000, static_cast<char>('a' + n % 26)));
        store.SetInt("check", n * 7);
        if (!store.Save()) _exit(3);
      }
    }
    // Each commit waits for the disk; on a busy machine every round could end before the first
    // one, so the first round waits for it and the check below always has a commit to hold to.
    for (int waited = 0; round == 0 && waited < 10000 && !std::filesystem::exists(file()); ++waited) usleep(1000);
    usleep(1000 + (round % 10) * 1500);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << status;
    if (!std::filesystem::exists(file())) continue;  // killed before its first commit
    PreferenceStore store(file());
    int n = store.GetInt("n", -1);
    ASSERT_GE(n, last) << "round " << round << ": an earlier commit was lost";
    ASSERT_EQ(store.GetInt("check"), n * 7) << "round " << round;
    ASSERT_EQ(store.GetString("pad"), std::string(20000, static_cast<char>('a' + n % 26))) << "round " << round;
    last = n;
  }
  EXPECT_GT(last, 0);
  for (auto& f : std::filesystem::directory_iterator(data()))
    EXPECT_EQ(f.path().filename().string().find("corrupt"), std::string::npos) << f.path();
  engine::Log::SetStderr(true);
}

TEST_F(Preferences, CorruptFileIsSetAsideAndStoreStartsEmpty) {
  engine::Log::SetStderr(false);
  Engine e;  // listens to the log while stores are opened below
  rt::ErrorLog errors(e);
  const char* bad[] = {"{\"ints\": {\"LEVEL\": 3", "[1, 2]", "{\"ints\": {\"LEVEL\": \"three\"}}",
                       "{\"strings\": {\"a\": 1}}", "{\"ints\": {\"LEVEL\": 4294967297}}", ""};
  int n = 0;
  for (const char* text : bad) {
    ++n;
    Write("data/preferences.json", text);
    PreferenceStore store(file());
    EXPECT_FALSE(store.HasKey("LEVEL")) << text;
    auto aside = data() / ("preferences.json.corrupt-" + std::to_string(n));
    ASSERT_TRUE(std::filesystem::exists(aside)) << text;
    EXPECT_EQ(engine::Assets::ReadText(aside), std::string(text));  // kept as it was
    EXPECT_FALSE(std::filesystem::exists(file()));
    ASSERT_EQ(errors.lines().size(), static_cast<size_t>(n));
    EXPECT_EQ(errors.lines().back(), "preferences file " + file().string() + " is corrupt; kept as preferences.json.corrupt-" +
                                         std::to_string(n) + ", starting empty");
  }
  PreferenceStore store(file());
  store.SetInt("LEVEL", 2);
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(PreferenceStore(file()).GetInt("LEVEL"), 2);
  engine::Log::SetStderr(true);
}

TEST_F(Preferences, RefusingDiskIsLoggedOnceAndKeepsTheChange) {
  engine::Log::SetStderr(false);
  Write("data", "a file where the data folder should be");
  Engine e(Config());
  rt::ErrorLog errors(e);
  Prefs::SetInt("LEVEL", 9);
  e.RunFrames(5);
  EXPECT_EQ(errors.lines().size(), 1u) << errors.All();
  EXPECT_EQ(Prefs::GetInt("LEVEL"), 9);
  EXPECT_TRUE(e.prefs().dirty());
  engine::Log::SetStderr(true);
}

}  // namespace
