/*
 * Copies the assets into a temporary folder that lives as long as the object, and reads or
 * rewrites JSON files in it by their path relative to that folder. Edits therefore never reach the
 * source tree.
 */
#pragma once
// A private copy of the shipped assets that a test may change (a broken level, a written demo).
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace tools_test {

namespace fs = std::filesystem;

class AssetsCopy {
 public:
  // The tag must differ between copies alive in one process; the process id separates processes.
  explicit AssetsCopy(const std::string& tag) {
    root_ = fs::temp_directory_path() / ("gp_tools_" + tag + "_" + std::to_string(::getpid()));
    // Leftovers have to go first, since a plain recursive copy fails on files that already exist.
    fs::remove_all(root_);
    fs::copy(GP_SOURCE_DIR "/assets", root_, fs::copy_options::recursive);
  }
  ~AssetsCopy() { fs::remove_all(root_); }
  const fs::path& root() const { return root_; }

  nlohmann::ordered_json Read(const std::string& scene) const {
    std::ifstream in(root_ / scene);
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::ordered_json::parse(s.str());
  }
  // The file is read completely before it is opened for writing, which empties it. The ordered
  // JSON type keeps the keys in their order.
  void Edit(const std::string& scene, const std::function<void(nlohmann::ordered_json&)>& change) const {
    nlohmann::ordered_json j = Read(scene);
    change(j);
    std::ofstream(root_ / scene) << j.dump(1);
  }

 private:
  fs::path root_;
};

}  // namespace tools_test
