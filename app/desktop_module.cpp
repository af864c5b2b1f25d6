#include "app/desktop_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "app/desktop/play_options.h"

namespace app {

namespace {

std::vector<std::filesystem::path> Candidates() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  std::filesystem::path dir = exe.parent_path();
  return {dir / kDesktopModuleName, dir / ".." / "lib" / "grapple-punch" / kDesktopModuleName};
}

}  // namespace

bool LoadDesktopModule(std::string& err) {
  if (desktop::WindowRunner()) return true;
  std::vector<std::filesystem::path> paths = Candidates();
  if (paths.empty()) {
    err = "cannot find the program's own folder to load " + std::string(kDesktopModuleName);
    return false;
  }
  std::error_code ec;
  for (const auto& p : paths) {
    if (!std::filesystem::exists(p, ec)) continue;
    // Never unloaded: the runner it registers stays valid for the whole process.
    if (!dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      const char* why = dlerror();
      err = "cannot load the window front end " + p.string() + ": " + (why ? why : "unknown reason");
      return false;
    }
    if (desktop::WindowRunner()) return true;
    err = p.string() + " registered no window front end";
    return false;
  }
  err = "no window front end next to the program (" + paths.front().string() + " is missing)";
  return false;
}

}  // namespace app
