/*
 * Loads a shared library at run time and counts it as loaded once its entry point is registered.
 * LoadDesktopModule does this for the window front end and puts its own prefix on any error.
 */
#include "app/desktop_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "app/desktop/play_options.h"

namespace app {

namespace {

// The program's own folder comes first, then the lib folder next to it. Empty when the link to the
// executable cannot be read.
std::vector<std::filesystem::path> Candidates(const char* file) {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  std::filesystem::path dir = exe.parent_path();
  return {dir / file, dir / ".." / "lib" / "grapple-punch" / file};
}

}  // namespace

// Does nothing if the entry point is already registered. The first candidate that exists decides
// the result: if it fails to load or registers nothing, the next one is not tried.
bool LoadModule(const char* file, const std::function<bool()>& registered, std::string& err) {
  if (registered()) return true;
  std::vector<std::filesystem::path> paths = Candidates(file);
  if (paths.empty()) {
    err = "cannot find the program's own folder to load " + std::string(file);
    return false;
  }
  std::error_code ec;
  for (const auto& p : paths) {
    if (!std::filesystem::exists(p, ec)) continue;
    // Never unloaded: the entry point it registers stays valid for the whole process.
    if (!dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL)) {
      const char* why = dlerror();
      err = "cannot load " + p.string() + ": " + (why ? why : "unknown reason");
      return false;
    }
    if (registered()) return true;
    err = p.string() + " registered nothing";
    return false;
  }
  err = paths.front().string() + " is missing (this build has no such module)";
  return false;
}

bool LoadDesktopModule(std::string& err) {
  if (LoadModule(kDesktopModuleName, [] { return desktop::WindowRunner() != nullptr; }, err)) return true;
  err = "no window front end: " + err;
  return false;
}

}  // namespace app
