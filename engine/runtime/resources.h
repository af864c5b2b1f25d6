#pragma once
// Text and JSON data assets loaded by path relative to assets/resources/ (no extension
// needed: "Vexa/VexaMaskWordData" finds ".json" or ".txt"). Paths that would leave that
// folder are refused with an error logged.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Resources {
 public:
  static std::optional<std::string> LoadText(const std::string& path);
  static std::optional<nlohmann::json> LoadJson(const std::string& path);
};

}  // namespace engine
