#pragma once
// Builds scene objects from scene and template JSON, all or nothing.
//
// Object format:
//   {"id": "tip", "name": "Tip", "tag": "Untagged", "layer": "Default", "active": true,
//    "position": [x,y,z], "rotation": [ex,ey,ez] | [x,y,z,w], "scale": [x,y,z],
//    "surviveLoads": false,
//    "components": [{"type": "GrappleShooter", "enabled": true, "settings": {...}}],
//    "children": [ ...objects... ]}
// A template placement instead of an object:
//   {"template": "prefabs/rig.json", "id": "rig", "name": .., "position": .., "rotation": ..,
//    "active": .., "overrides": {"Child/Path": {"active": false, "position": [..],
//                                               "settings": {"Type": {"field": value}}}}}
//   ("" as the override path is the template's root). Ids inside a placed template are
//   reachable as "@rig/<id>".
// A scene file is {"objects": [...]}; a template file is one object.
//
// Guarantee: on any error nothing is returned, and the error names the file, the object and
// the setting. The objects returned are detached: no lifecycle call has run on them.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/game_object.h"

namespace engine {

class Template;

class SceneLoader {
 public:
  struct Result {
    std::vector<std::unique_ptr<GameObject>> objects;  // parents before children
    std::vector<GameObject*> roots;
  };
  // `path` is relative to the assets folder.
  static bool BuildSceneFile(const std::string& path, Result& out, std::string& err);
  static bool BuildSceneJson(const std::string& file, const nlohmann::json& scene, Result& out, std::string& err);
  static bool BuildTemplate(const Template& t, Result& out, std::string& err);
};

}  // namespace engine
