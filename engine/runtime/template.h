#pragma once
// An object template (prefab): a stored scene object, in the scene file's object format,
// of which copies are made with Engine::Instantiate at a position and rotation.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Template {
 public:
  Template(std::string path, nlohmann::json root) : path_(std::move(path)), root_(std::move(root)) {}
  const std::string& path() const { return path_; }
  const nlohmann::json& root() const { return root_; }
  // Loads "prefabs/x.json" (a path under assets/); null with `err` on failure.
  static std::shared_ptr<Template> LoadAsset(const std::string& path, std::string& err);

 private:
  std::string path_;
  nlohmann::json root_;
};

}  // namespace engine
