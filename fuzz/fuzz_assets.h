#pragma once
// An assets folder in memory for fuzz targets: a folder under /dev/shm (RAM) when there is
// one, emptied and filled from one fuzz input per run.
// Input format: the first part is the main file; each further part starts with a line
// "=== <path>" naming where it goes (e.g. "=== prefabs/rig.json"). Paths other than plain
// relative ones (letters, digits, _ - . /, no "..") are skipped: the fuzzer exercises the
// loaders, not the writing of its own files.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace fuzz {

class MemoryAssets {
 public:
  MemoryAssets() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
    root_ = base / ("gp_fuzz_assets_" + std::to_string(::getpid()));
  }
  ~MemoryAssets() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  const std::filesystem::path& root() const { return root_; }

  // Empties the folder and writes `data`: its first part to `mainPath`, the rest by their headers.
  void Fill(const uint8_t* data, size_t size, const std::string& mainPath) {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    std::filesystem::create_directories(root_, ec);
    std::string_view in(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view kSep = "\n=== ";
    size_t end = in.find(kSep);
    Put(mainPath, in.substr(0, end));
    while (end != std::string_view::npos) {
      size_t start = end + kSep.size();
      size_t nl = in.find('\n', start);
      if (nl == std::string_view::npos) return;
      std::string path(in.substr(start, nl - start));
      end = in.find(kSep, nl);
      std::string_view body = in.substr(nl + 1, end == std::string_view::npos ? std::string_view::npos : end - nl - 1);
      if (Plain(path)) Put(path, body);
    }
  }

 private:
  static bool Plain(const std::string& p) {
    if (p.empty() || p.size() > 64 || p[0] == '/' || p.find("..") != std::string::npos) return false;
    for (char c : p)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '/')) return false;
    return true;
  }
  void Put(const std::string& rel, std::string_view body) {
    std::error_code ec;
    std::filesystem::path p = root_ / rel;
    std::filesystem::create_directories(p.parent_path(), ec);
    std::ofstream(p, std::ios::binary).write(body.data(), static_cast<std::streamsize>(body.size()));
  }
  std::filesystem::path root_;
};

}  // namespace fuzz
