// The fork pool: results by job index on any number of workers, skipped jobs never run, and a
// worker that dies loses only the job it was running.
#include <gtest/gtest.h>

#include <unistd.h>

#include "app/tools/fork_pool.h"

namespace {

TEST(ForkPool, ResultsComeBackByIndexAndSkippedJobsDoNotRun) {
  for (int workers : {1, 3, 8}) {
    app::ForkPool pool(workers);
    std::vector<int> seen;
    app::ForkPool::Hooks hooks;
    // Skip the odd jobs from the moment job 0's result is in: what a search cuts short.
    bool cut = false;
    hooks.result = [&](int i, const std::string& text) {
      EXPECT_EQ(text, "job " + std::to_string(i));
      seen.push_back(i);
      if (i == 0) cut = true;
    };
    hooks.skip = [&](int i) { return cut && i % 2 == 1 && i > 10; };
    auto out = pool.Map(
        40,
        [](int i) {
          if (i == 0) return std::string("job 0");
          usleep(5000);  // the others finish after job 0
          return "job " + std::to_string(i);
        },
        hooks);
    ASSERT_EQ(out.size(), 40u);
    for (int i = 0; i < 40; ++i) {
      const auto& r = out[static_cast<size_t>(i)];
      EXPECT_FALSE(r.failed) << workers << " workers, job " << i;
      if (r.skipped) {
        EXPECT_TRUE(i % 2 == 1 && i > 10) << workers << " workers, job " << i;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), i), 0);
      } else {
        EXPECT_EQ(r.text, "job " + std::to_string(i));
      }
    }
    EXPECT_TRUE(out[39].skipped) << workers << " workers";
  }
}

TEST(ForkPool, AWorkerThatDiesLosesOnlyItsJob) {
  app::ForkPool pool(3);
  auto out = pool.Map(12, [](int i) {
    if (i == 4) _exit(3);
    return std::to_string(i * i);
  });
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(out[static_cast<size_t>(i)].failed, i == 4) << "job " << i;
    if (i != 4) {
      EXPECT_EQ(out[static_cast<size_t>(i)].text, std::to_string(i * i));
    }
  }
}

}  // namespace
