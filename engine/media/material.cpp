/*
 * Builds materials from JSON and keeps their properties in maps keyed by Shader::PropertyId.
 * LoadAsset resolves and reads the file, then hands the parsed JSON to FromJson, which decodes
 * each member through FieldCodec and stores it. The first failure fills `err` and returns null, so
 * a half-filled material never reaches the caller.
 */
#include "engine/media/material.h"

#include "engine/media/shader.h"
#include "engine/runtime/assets.h"
#include "engine/runtime/field_codec.h"
#include "engine/runtime/json_reader.h"

namespace engine {

int Material::ColorId() {
  // Looked up once and kept, so color() does not take the identifier table's lock on each call.
  static const int id = Shader::PropertyId("_Color");
  return id;
}

void Material::SetFloat(const std::string& n, float v) { SetFloat(Shader::PropertyId(n), v); }
void Material::SetTexture(const std::string& n, std::shared_ptr<Texture> t) {
  SetTexture(Shader::PropertyId(n), std::move(t));
}

float Material::GetFloat(int id) const {
  // find rather than [], so asking for an unset property adds no entry that HasProperty would then
  // report.
  auto it = floats_.find(id);
  return it == floats_.end() ? 0.f : it->second;
}

Color Material::GetColor(int id) const {
  auto it = colors_.find(id);
  return it == colors_.end() ? Color{} : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(int id) const {
  auto it = textures_.find(id);
  return it == textures_.end() ? nullptr : it->second;
}

bool Material::HasProperty(int id) const {
  // Tests for the key, not the value: a texture set to null still counts as present.
  return floats_.count(id) || colors_.count(id) || textures_.count(id);
}

namespace {
bool Bad(std::string& err, const std::string& where, const std::string& key, const std::string& why) {
  err = where + ": material member '" + key + "': " + why;
  // Always false, so a caller can set the error and fail in one expression.
  return false;
}

// Reads {"name": value} into `set`, refusing the whole file on the first bad value.
template <class F>
bool ReadTable(const nlohmann::json& j, const std::string& where, const std::string& key, std::string& err, F set) {
  if (!j.is_object()) return Bad(err, where, key, "expected an object of named properties");
  for (auto& [n, v] : j.items()) {
    std::string e;
    // A bad "_cutoff" under "floats" is reported as member 'floats._cutoff'.
    if (!set(n, v, e)) return Bad(err, where, key + "." + n, e);
  }
  return true;
}
}  // namespace

std::shared_ptr<Material> Material::FromJson(const nlohmann::json& j, const std::string& where, std::string& err) {
  if (!j.is_object()) {
    err = where + ": a material is a JSON object";
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  LoadContext ctx;
  // nlohmann::json walks object keys in sorted order, so "color" is read before "colors" wherever
  // they stand in the file, and a "_Color" entry in "colors" replaces the value from "color".
  for (auto& [key, v] : j.items()) {
    std::string e;
    bool ok = true;
    if (key == "shader" || key == "name") {
      ok = FieldCodec<std::string>::Decode(v, key == "shader" ? m->shader : m->name, ctx, e) || Bad(err, where, key, e);
    } else if (key == "color") {
      Color c;
      ok = FieldCodec<Color>::Decode(v, c, ctx, e) ? (m->SetColor(c), true) : Bad(err, where, key, e);
    } else if (key == "floats") {
      // ReadTable has already written `err`, so the table branches do not call Bad again.
      ok = ReadTable(v, where, key, err, [&](const std::string& n, const nlohmann::json& x, std::string& e2) {
        float f = 0;
        if (!FieldCodec<float>::Decode(x, f, ctx, e2)) return false;
        m->SetFloat(n, f);
        return true;
      });
    } else if (key == "colors") {
      ok = ReadTable(v, where, key, err, [&](const std::string& n, const nlohmann::json& x, std::string& e2) {
        Color c;
        if (!FieldCodec<Color>::Decode(x, c, ctx, e2)) return false;
        m->SetColor(Shader::PropertyId(n), c);
        return true;
      });
    } else if (key == "textures") {
      ok = ReadTable(v, where, key, err, [&](const std::string& n, const nlohmann::json& x, std::string& e2) {
        std::string p;
        if (!FieldCodec<std::string>::Decode(x, p, ctx, e2)) return false;
        if (!Assets::Resolve(p, e2)) return false;  // pictures are read from under assets/ only
        auto t = std::make_shared<Texture>();
        // The path as written in the JSON, not the resolved one; width and height stay 0 here.
        t->path = p;
        t->name = p;
        m->SetTexture(n, t);
        return true;
      });
    } else {
      ok = Bad(err, where, key, "unknown member (expected shader, color, floats, colors, textures)");
    }
    if (!ok) return nullptr;
  }
  // LoadAsset passes its path as `where`, so an unnamed asset is named after its path.
  if (m->name.empty()) m->name = where;
  return m;
}

std::shared_ptr<Material> Material::LoadAsset(const std::string& path, std::string& err) {
  auto file = Assets::Resolve(path, err);
  if (!file) return nullptr;
  nlohmann::json j;
  if (!JsonReader::ReadFile(*file, path, j, err)) return nullptr;
  auto m = FromJson(j, path, err);
  if (m) m->path = path;
  return m;
}

}  // namespace engine
