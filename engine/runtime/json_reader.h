#pragma once
// Reads JSON that comes from outside (scene, template, material, build list, scenario,
// preferences, host messages) within limits a hand-made file never meets but a broken or
// hostile one does.
// Guarantees: never throws and never recurses per nesting level; every refusal is one error
// naming the file: too large, nested too deeply, malformed (with line and column), or a number
// that does not fit a double (1e400). Parsed values are finite numbers only.
// How: the size is checked before reading, the nesting depth by one scan of the text (brackets
// inside strings do not count) before the parser runs, so no later copy or dump of the value can
// exhaust the stack.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

struct InputLimits {
  static constexpr size_t kMaxFileBytes = size_t{64} << 20;
  static constexpr int kMaxDepth = 256;
  // Host messages arrive many per second from another process: smaller bounds.
  static constexpr int kMaxHostMessageDepth = 64;
  static constexpr size_t kMaxHostPayloadBytes = size_t{1} << 20;
  // A log line longer than this is cut, with a note of its full length.
  static constexpr size_t kMaxLogLineBytes = 4096;
};

class JsonReader {
 public:
  // `name` is how errors call the text (usually the path under assets/).
  static bool Parse(const std::string& name, std::string_view text, nlohmann::json& out, std::string& err,
                    int maxDepth = InputLimits::kMaxDepth);
  static bool ReadFile(const std::filesystem::path& file, const std::string& name, nlohmann::json& out,
                       std::string& err);
  // The file's bytes, refused over the size limit; false with `err` naming `name`.
  static bool ReadBytes(const std::filesystem::path& file, const std::string& name, std::string& out,
                        std::string& err, size_t maxBytes = InputLimits::kMaxFileBytes);
  // True when brackets outside strings nest deeper than `maxDepth`.
  static bool NestsDeeper(std::string_view text, int maxDepth);
};

}  // namespace engine
