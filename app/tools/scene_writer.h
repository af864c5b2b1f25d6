#pragma once
// Stores a recording under a top-level key of a scene file, keeping the file's other keys in
// their order and its layout: one line per top-level value, one line per object and per step.
// The file is replaced whole (written beside it, then renamed), so a failure leaves it as it was.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace app {

bool WriteSceneKey(const std::filesystem::path& file, const std::string& key, const nlohmann::json& value,
                   std::string& err);

// The layout used for scene files.
std::string FormatScene(const nlohmann::ordered_json& scene);

}  // namespace app
