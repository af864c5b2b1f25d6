/*
 * Reads layer names, tags and the physics section from a JSON file and translates between layer
 * numbers and names. Load collects into local values and replaces the members together at the end,
 * so a second Load does not merge with the first: layers the new file leaves out become unnamed.
 */
#include "engine/runtime/project_settings.h"

#include "engine/runtime/json_reader.h"
#include "engine/runtime/per_engine.h"

namespace engine {

// One per engine: each engine reads its own project's layers and tags.
ProjectSettings& ProjectSettings::Get() { return PerEngine<ProjectSettings>(); }

ProjectSettings::ProjectSettings() { layers_[0] = "Default"; }

bool ProjectSettings::Load(const std::filesystem::path& file, std::string& err) {
  nlohmann::json j;
  if (!JsonReader::ReadFile(file, file.string(), j, err)) return false;
  if (!j.is_object()) {
    err = file.string() + ": expected a JSON object";
    return false;
  }
  std::array<std::string, 32> layers;
  // Layer 0 keeps this name unless the file gives "0" another.
  layers[0] = "Default";
  if (j.contains("layers")) {
    const auto& l = j["layers"];
    if (!l.is_object()) {
      err = file.string() + ": \"layers\" must map layer numbers to names";
      return false;
    }
    for (auto& [k, v] : l.items()) {
      int idx = -1;
      // stoi throws for text that is no number or does not fit an int; idx then stays -1 and the
      // range test below refuses it, as it does "32".
      try {
        idx = std::stoi(k);
      } catch (...) {
      }
      if (idx < 0 || idx > 31 || !v.is_string()) {
        err = file.string() + ": layer '" + k + "' must be a number 0..31 naming a string";
        return false;
      }
      layers[idx] = v.get<std::string>();
    }
  }
  std::vector<std::string> tags;
  if (j.contains("tags")) {
    for (auto& t : j["tags"]) {
      if (!t.is_string()) {
        err = file.string() + ": tags must be strings";
        return false;
      }
      tags.push_back(t.get<std::string>());
    }
  }
  layers_ = layers;
  tags_ = tags;
  physics_ = j.value("physics", nlohmann::json::object());
  return true;
}

void ProjectSettings::SetLayerName(int index, std::string name) {
  if (index >= 0 && index < 32) layers_[index] = std::move(name);
}

int ProjectSettings::LayerIndex(const std::string& name) const {
  // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (layers_[i] == name) return i;
  return -1;
}

const std::string& ProjectSettings::LayerName(int index) const {
  // Static, so the reference returned for an out-of-range index stays valid.
  static const std::string none;
  return index >= 0 && index < 32 ? layers_[index] : none;
}

}  // namespace engine
