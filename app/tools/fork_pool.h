#pragma once
// Runs independent jobs on every core, each worker a forked copy of this process, so jobs that
// drive whole game sessions (which keep process-wide state) never share memory. Guarantees:
// results come back by job index whatever the number of workers or the order they finish in,
// so a search built on it is deterministic; a worker that dies takes only the job it was
// running with it, which comes back empty with `failed` set, and the others carry on.
// How: jobs are handed out one at a time in index order to whichever worker is free (over a
// socket pair per worker), so a slow job or a worker that gets less of a loaded machine does
// not hold back work another could do. Before handing out a job the caller may skip it, from
// what the results so far tell. Assumes the caller is single-threaded.
#include <functional>
#include <string>
#include <vector>

namespace app {

struct ForkResult {
  std::string text;
  bool failed = false;
  bool skipped = false;  // not run: `skip` said so
};

class ForkPool {
 public:
  // `workers` 0: one per core.
  explicit ForkPool(int workers = 0);
  int workers() const { return workers_; }

  struct Hooks {
    std::function<void(int done)> progress;                      // results (and skips) so far
    std::function<bool(int index)> skip;                          // asked just before job `index` would start
    std::function<void(int index, const std::string& text)> result;  // each result as it arrives
  };

  // Runs job(i) for every i below `count` (but those skipped); the hooks run in this process.
  std::vector<ForkResult> Map(int count, const std::function<std::string(int)>& job, const Hooks& hooks = {}) const;

 private:
  int workers_;
};

}  // namespace app
