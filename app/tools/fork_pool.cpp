#include "app/tools/fork_pool.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

namespace app {

namespace {

bool WriteAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// A worker's stream: records of [int32 index][uint32 length][bytes].
struct Stream {
  int fd = -1;
  pid_t pid = -1;
  std::string buffer;
};

void RunWorker(int fd, int worker, int workers, int count, const std::function<std::string(int)>& job) {
  for (int i = worker; i < count; i += workers) {
    std::string r = job(i);
    int32_t index = i;
    uint32_t len = static_cast<uint32_t>(r.size());
    if (!WriteAll(fd, &index, 4) || !WriteAll(fd, &len, 4) || !WriteAll(fd, r.data(), r.size())) break;
  }
  close(fd);
}

}  // namespace

ForkPool::ForkPool(int workers)
    : workers_(workers > 0 ? workers : std::max(1, static_cast<int>(std::thread::hardware_concurrency()))) {}

std::vector<ForkResult> ForkPool::Map(int count, const std::function<std::string(int)>& job,
                                      const std::function<void(int)>& progress) const {
  std::vector<ForkResult> out(static_cast<size_t>(count), ForkResult{"", true});
  if (count <= 0) return out;
  const int n = std::min(workers_, count);
  std::fflush(nullptr);  // a child must not print what the parent buffered
  std::vector<Stream> streams;
  for (int w = 0; w < n; ++w) {
    int fds[2];
    if (pipe(fds) != 0) break;
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      for (auto& s : streams) close(s.fd);
      RunWorker(fds[1], w, n, count, job);
      _exit(0);  // no destructors or exit handlers of the parent's state
    }
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      break;
    }
    streams.push_back({fds[0], pid, {}});
  }
  // Without any worker (fork refused) the jobs run here, in order.
  if (streams.empty()) {
    for (int i = 0; i < count; ++i) {
      out[static_cast<size_t>(i)] = {job(i), false};
      if (progress) progress(i + 1);
    }
    return out;
  }
  // Jobs of workers that could not be started run here too.
  const int started = static_cast<int>(streams.size());
  int done = 0;
  for (int w = started; w < n; ++w)
    for (int i = w; i < count; i += n) {
      out[static_cast<size_t>(i)] = {job(i), false};
      if (progress) progress(++done);
    }

  std::vector<pollfd> fds;
  for (auto& s : streams) fds.push_back({s.fd, POLLIN, 0});
  int open = started;
  char buf[65536];
  while (open > 0) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t k = 0; k < fds.size(); ++k) {
      if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      ssize_t r = read(fds[k].fd, buf, sizeof buf);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) {
        close(fds[k].fd);
        fds[k].fd = -1;
        --open;
        continue;
      }
      std::string& b = streams[k].buffer;
      b.append(buf, static_cast<size_t>(r));
      while (b.size() >= 8) {
        int32_t index;
        uint32_t len;
        std::memcpy(&index, b.data(), 4);
        std::memcpy(&len, b.data() + 4, 4);
        if (b.size() < 8 + static_cast<size_t>(len)) break;
        if (index >= 0 && index < count) out[static_cast<size_t>(index)] = {b.substr(8, len), false};
        b.erase(0, 8 + static_cast<size_t>(len));
        if (progress) progress(++done);
      }
    }
  }
  for (auto& s : streams) waitpid(s.pid, nullptr, 0);
  return out;
}

}  // namespace app
