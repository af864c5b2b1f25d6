#include "engine/runtime/assets.h"

#include <fstream>
#include <sstream>

namespace engine {

namespace {
std::filesystem::path& RootRef() {
  static std::filesystem::path root = "assets";
  return root;
}
}  // namespace

const std::filesystem::path& Assets::Root() { return RootRef(); }
void Assets::SetRoot(std::filesystem::path root) { RootRef() = std::move(root); }

std::optional<std::filesystem::path> Assets::ResolveInside(const std::filesystem::path& base,
                                                           const std::string& relative, std::string& err) {
  namespace fs = std::filesystem;
  fs::path rel(relative);
  if (relative.empty() || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) {
    err = "path '" + relative + "' must be relative";
    return std::nullopt;
  }
  for (const auto& part : rel)
    if (part == "..") {
      err = "path '" + relative + "' leaves its folder";
      return std::nullopt;
    }
  std::error_code ec, ec2;
  fs::path canonBase = fs::weakly_canonical(base, ec);
  fs::path full = fs::weakly_canonical(base / rel, ec2);
  if (ec || ec2) {
    err = "path '" + relative + "' cannot be resolved";
    return std::nullopt;
  }
  // A base that does not exist yet keeps a trailing separator, which is no folder name.
  if (!canonBase.has_filename()) canonBase = canonBase.parent_path();
  // A symbolic link inside may still point out: compare the resolved paths.
  auto b = canonBase.begin(), f = full.begin();
  for (; b != canonBase.end(); ++b, ++f)
    if (f == full.end() || *b != *f) {
      err = "path '" + relative + "' leaves its folder";
      return std::nullopt;
    }
  return full;
}

std::optional<std::string> Assets::ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace engine
