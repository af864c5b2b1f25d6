#include "engine/runtime/assets.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

namespace engine {

namespace {
std::filesystem::path& RootRef() {
  static std::filesystem::path root = "assets";
  return root;
}
}  // namespace

const std::filesystem::path& Assets::Root() { return RootRef(); }
void Assets::SetRoot(std::filesystem::path root) { RootRef() = std::move(root); }

namespace {

namespace fs = std::filesystem;

// The resolved form of a base folder, kept while the folder is the same one (device and
// inode): resolving it walks every component of its path, once per file loaded otherwise.
struct CanonicalBase {
  std::string absolute;
  dev_t dev = 0;
  ino_t ino = 0;
  fs::path canonical;
};

std::optional<fs::path> CanonicalOf(const fs::path& base, std::error_code& ec) {
  struct stat st {};
  fs::path abs = fs::absolute(base, ec);
  if (ec) return std::nullopt;
  if (::stat(abs.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    // Not a folder (yet): no caching, the general rule alone.
    fs::path c = fs::weakly_canonical(base, ec);
    if (ec) return std::nullopt;
    return c;
  }
  static std::mutex mu;
  static std::vector<CanonicalBase> known;
  std::lock_guard lock(mu);
  for (const CanonicalBase& k : known)
    if (k.dev == st.st_dev && k.ino == st.st_ino && k.absolute == abs.native()) return k.canonical;
  fs::path c = fs::weakly_canonical(base, ec);
  if (ec) return std::nullopt;
  if (known.size() >= 32) known.erase(known.begin());
  known.push_back({abs.native(), st.st_dev, st.st_ino, c});
  return c;
}

// `rel` below the resolved folder `canonBase`, as weakly_canonical would give it, when no
// part of it is a link, ".", or empty; nothing otherwise (the caller takes the general rule).
std::optional<fs::path> PlainBelow(const fs::path& canonBase, const fs::path& rel) {
  fs::path full = canonBase;
  bool exists = true;
  for (const auto& part : rel) {
    if (part.empty() || part == ".") return std::nullopt;
    full /= part;
    if (!exists) continue;
    struct stat st {};
    if (::lstat(full.c_str(), &st) != 0) {
      if (errno != ENOENT) return std::nullopt;
      exists = false;  // the rest is taken as written, like weakly_canonical does
      continue;
    }
    if (S_ISLNK(st.st_mode)) return std::nullopt;
  }
  return full;
}

}  // namespace

std::optional<std::filesystem::path> Assets::ResolveInside(const std::filesystem::path& base,
                                                           const std::string& relative, std::string& err) {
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
  std::optional<fs::path> resolvedBase = CanonicalOf(base, ec);
  if (!resolvedBase) {
    err = "path '" + relative + "' cannot be resolved";
    return std::nullopt;
  }
  fs::path canonBase = *resolvedBase;
  // A path of plain names below a resolved folder is already resolved; links go the long way.
  if (canonBase.has_filename())
    if (auto plain = PlainBelow(canonBase, rel)) return plain;
  fs::path full = fs::weakly_canonical(base / rel, ec2);
  if (ec2) {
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
