#pragma once
// Project-wide settings from assets/project.json: the 32 layer names, the tags, and the
// physics section (read by engine/physics). Without a file only layer 0, "Default", exists.
// One per engine (the running engine's).
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class ProjectSettings {
 public:
  static ProjectSettings& Get();

  // False with `err` on a malformed file; the settings then stay as they were.
  bool Load(const std::filesystem::path& file, std::string& err);
  void SetLayerName(int index, std::string name);

  int LayerIndex(const std::string& name) const;  // -1 when unknown
  const std::string& LayerName(int index) const;
  const std::vector<std::string>& tags() const { return tags_; }
  const nlohmann::json& physics() const { return physics_; }

 private:
  friend class PerEngineStore;
  ProjectSettings();
  std::array<std::string, 32> layers_;
  std::vector<std::string> tags_;
  nlohmann::json physics_ = nlohmann::json::object();
};

}  // namespace engine
