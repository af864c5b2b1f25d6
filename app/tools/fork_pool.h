#pragma once
// Runs independent jobs on every core, each worker a forked copy of this process, so jobs that
// drive whole game sessions (which keep process-wide state) never share memory. Guarantees:
// results come back by job index whatever the number of workers or the order they finish in,
// so a search built on it is deterministic; a worker that dies takes only its unfinished jobs
// with it, which come back empty with `failed` set. Assumes the caller is single-threaded.
#include <functional>
#include <string>
#include <vector>

namespace app {

struct ForkResult {
  std::string text;
  bool failed = false;
};

class ForkPool {
 public:
  // `workers` 0: one per core.
  explicit ForkPool(int workers = 0);
  int workers() const { return workers_; }

  // Runs job(i) for every i below `count`; `progress(done)` is called in this process as
  // results arrive.
  std::vector<ForkResult> Map(int count, const std::function<std::string(int)>& job,
                              const std::function<void(int done)>& progress = {}) const;

 private:
  int workers_;
};

}  // namespace app
