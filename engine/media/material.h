#pragma once
// A material: a colour and named float, colour and texture properties by identifier
// (Shader::PropertyId). Loaded from a JSON file under assets/materials/:
//   {"shader": "Standard", "color": [r,g,b,a] | "#rrggbb",
//    "floats": {"_cutoff": 0.5}, "colors": {"_EmissionColor": [..]},
//    "textures": {"_MainTex": "textures/wall.png"}}
// Every key is optional; an unknown key or a wrong value type refuses the file with an error
// naming it. "color" is the property "_Color".
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/media/texture.h"
#include "engine/runtime/math.h"

namespace engine {

class Material {
 public:
  Material() = default;
  explicit Material(std::string n) : name(std::move(n)) {}

  std::string name;
  std::string shader = "Standard";
  std::string path;  // the file it came from, empty for materials made in code

  Color color() const { return GetColor(ColorId()); }
  void SetColor(Color c) { SetColor(ColorId(), c); }

  void SetFloat(int id, float v) { floats_[id] = v; }
  void SetFloat(const std::string& n, float v);
  float GetFloat(int id) const;  // 0 when unset
  void SetColor(int id, Color c) { colors_[id] = c; }
  Color GetColor(int id) const;  // white when unset
  void SetTexture(int id, std::shared_ptr<Texture> t) { textures_[id] = std::move(t); }
  void SetTexture(const std::string& n, std::shared_ptr<Texture> t);
  std::shared_ptr<Texture> GetTexture(int id) const;
  bool HasProperty(int id) const;

  const std::map<int, float>& floats() const { return floats_; }
  const std::map<int, Color>& colors() const { return colors_; }
  const std::map<int, std::shared_ptr<Texture>>& textures() const { return textures_; }

  // A copy that can be changed without touching this one (per-renderer instances).
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  static std::shared_ptr<Material> LoadAsset(const std::string& path, std::string& err);
  static std::shared_ptr<Material> FromJson(const nlohmann::json& j, const std::string& where, std::string& err);

 private:
  static int ColorId();
  std::map<int, float> floats_;
  std::map<int, Color> colors_;
  std::map<int, std::shared_ptr<Texture>> textures_;
};

}  // namespace engine
