#include "app/tools/fork_pool.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

namespace app {

namespace {

bool SendAll(int fd, const void* data, size_t n) {
  const char* p = static_cast<const char*>(data);
  while (n > 0) {
    // MSG_NOSIGNAL: a worker that died must not take this process down with SIGPIPE.
    ssize_t w = send(fd, p, n, MSG_NOSIGNAL);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

bool ReadAll(int fd, void* data, size_t n) {
  char* p = static_cast<char*>(data);
  while (n > 0) {
    ssize_t r = read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

// A worker reads job indices (int32, negative: stop) and answers each with
// [int32 index][uint32 length][bytes].
void RunWorker(int fd, const std::function<std::string(int)>& job) {
  for (;;) {
    int32_t index = -1;
    if (!ReadAll(fd, &index, 4) || index < 0) break;
    std::string r = job(index);
    uint32_t len = static_cast<uint32_t>(r.size());
    if (!SendAll(fd, &index, 4) || !SendAll(fd, &len, 4) || !SendAll(fd, r.data(), r.size())) break;
  }
  close(fd);
}

struct Worker {
  int fd = -1;
  pid_t pid = -1;
  int running = -1;  // job index in flight
  std::string buffer;
};

}  // namespace

ForkPool::ForkPool(int workers)
    : workers_(workers > 0 ? workers : std::max(1, static_cast<int>(std::thread::hardware_concurrency()))) {}

std::vector<ForkResult> ForkPool::Map(int count, const std::function<std::string(int)>& job,
                                      const Hooks& hooks) const {
  std::vector<ForkResult> out(static_cast<size_t>(count), ForkResult{"", true, false});
  if (count <= 0) return out;
  int next = 0, done = 0;
  // The next job to run, or -1; skipped ones are recorded on the way.
  auto take = [&]() {
    while (next < count) {
      const int i = next++;
      if (hooks.skip && hooks.skip(i)) {
        out[static_cast<size_t>(i)] = {"", false, true};
        if (hooks.progress) hooks.progress(++done);
        continue;
      }
      return i;
    }
    return -1;
  };
  auto finish = [&](int i, std::string text) {
    out[static_cast<size_t>(i)] = {std::move(text), false, false};
    if (hooks.result) hooks.result(i, out[static_cast<size_t>(i)].text);
    if (hooks.progress) hooks.progress(++done);
  };

  const int n = std::min(workers_, count);
  std::fflush(nullptr);  // a child must not print what the parent buffered
  std::vector<Worker> workers;
  for (int w = 0; w < n; ++w) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) break;
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      for (auto& s : workers) close(s.fd);
      RunWorker(fds[1], job);
      _exit(0);  // no destructors or exit handlers of the parent's state
    }
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      break;
    }
    workers.push_back({fds[0], pid, -1, {}});
  }
  // Without any worker (fork refused) the jobs run here, in order.
  if (workers.empty()) {
    for (int i = take(); i >= 0; i = take()) finish(i, job(i));
    return out;
  }

  auto dispatch = [&](Worker& w) {
    int32_t i = take();
    w.running = i;
    if (i < 0 || !SendAll(w.fd, &i, 4)) {
      if (i >= 0) --next;  // not sent: another worker takes it
      w.running = -1;
      int32_t stop = -1;
      SendAll(w.fd, &stop, 4);
      shutdown(w.fd, SHUT_WR);
    }
  };
  for (auto& w : workers) dispatch(w);

  std::vector<pollfd> fds;
  for (auto& w : workers) fds.push_back({w.fd, POLLIN, 0});
  int open = static_cast<int>(workers.size());
  char buf[65536];
  while (open > 0) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (size_t k = 0; k < fds.size(); ++k) {
      if (fds[k].fd < 0 || !(fds[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Worker& w = workers[k];
      ssize_t r = read(fds[k].fd, buf, sizeof buf);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) {
        // Gone: its job in flight stays failed; what is left goes to the others.
        close(fds[k].fd);
        fds[k].fd = -1;
        --open;
        continue;
      }
      w.buffer.append(buf, static_cast<size_t>(r));
      while (w.buffer.size() >= 8) {
        int32_t index;
        uint32_t len;
        std::memcpy(&index, w.buffer.data(), 4);
        std::memcpy(&len, w.buffer.data() + 4, 4);
        if (w.buffer.size() < 8 + static_cast<size_t>(len)) break;
        std::string text = w.buffer.substr(8, len);
        w.buffer.erase(0, 8 + static_cast<size_t>(len));
        if (index >= 0 && index < count && index == w.running) finish(index, std::move(text));
        dispatch(w);
      }
    }
  }
  for (auto& w : workers) waitpid(w.pid, nullptr, 0);
  return out;
}

}  // namespace app
