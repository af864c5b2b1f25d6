#pragma once
// Where the project's assets live, and safe resolution of paths below a folder:
// a path that would leave it (absolute, "..", or a symbolic link pointing out) is refused.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class Assets {
 public:
  static const std::filesystem::path& Root();
  static void SetRoot(std::filesystem::path root);
  // The file for `relative` inside `base`, or nothing with `err` set.
  static std::optional<std::filesystem::path> ResolveInside(const std::filesystem::path& base,
                                                             const std::string& relative, std::string& err);
  static std::optional<std::filesystem::path> Resolve(const std::string& relative, std::string& err) {
    return ResolveInside(Root(), relative, err);
  }
  static std::optional<std::string> ReadText(const std::filesystem::path& file);
};

}  // namespace engine
