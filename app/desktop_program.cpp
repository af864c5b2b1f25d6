/*
 * Replaces the running process with the desktop program. It finds its own folder through
 * /proc/self/exe, takes the first of two places where the program exists, and hands over command
 * and arguments with execv. Control comes back to the caller only with err set.
 */
#include "app/desktop_program.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace app {

void RunInDesktopProgram(const std::string& command, const std::vector<std::string>& args, std::string& err) {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    err = "cannot find the program's own folder to run " + std::string(kDesktopProgramName);
    return;
  }
  const std::filesystem::path dir = self.parent_path();
  const std::filesystem::path candidates[] = {dir / kDesktopProgramName,
                                              dir / ".." / "lib" / "grapple-punch" / kDesktopProgramName};
  for (const auto& p : candidates) {
    if (!std::filesystem::exists(p, ec)) continue;
    // This is the desktop program already, built without the front end asked for: running it
    // again would only come back here.
    if (std::filesystem::equivalent(p, self, ec)) {
      err = p.string() + " was built without it";
      return;
    }
    std::vector<std::string> owned{p.string(), command};
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers borrow from owned, which must not change from here on; execv also needs the
    // closing null.
    for (auto& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    // A successful execv discards what stdio still holds in its buffers, so it is written out
    // first.
    std::fflush(stdout);
    std::fflush(stderr);
    execv(argv[0], argv.data());
    err = "cannot run " + p.string() + ": " + std::strerror(errno);
    return;
  }
  err = candidates[0].string() + " is missing (this build has no desktop program)";
}

}  // namespace app
