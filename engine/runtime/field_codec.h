#pragma once
// Codecs that read component settings from scene JSON, one specialisation per field type.
// Each gives Name() (for error messages) and Decode(json, out, ctx, err) -> false with `err`
// set on a value of the wrong type. References to other objects are deferred to the end of
// the load (`LoadContext::Defer`) so that they may point forward in the file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/math.h"

namespace engine {

class GameObject;

struct LoadContext {
  struct Fixup {
    const void* key;  // the setting that asked for it
    std::string where;
    std::function<bool(std::string&)> fix;
  };
  // Finds an object by its scene-local id; empty outside scene loading.
  std::function<GameObject*(const std::string& id)> findId;
  std::vector<Fixup> fixups;
  std::string where;     // where the current setting sits, for error messages
  std::string idPrefix;  // ids inside a placed template are "<placement id>/<id>"
  const void* key = nullptr;

  void Defer(std::function<bool(std::string&)> f) {
    fixups.push_back({key, where, std::move(f)});
    if (key) keyed_.insert(key);
  }
  // Starts decoding the setting stored at `setting`. A setting decoded again (a template
  // override) drops what its earlier decode left to resolve: those fix-ups point into
  // values the new decode has replaced.
  void BeginSetting(const void* setting) {
    key = setting;
    if (setting && keyed_.erase(setting))
      std::erase_if(fixups, [setting](const Fixup& f) { return f.key == setting; });
  }

 private:
  std::set<const void*> keyed_;
};

// What encoding needs besides the value: the id under which a referenced object is written.
struct EncodeContext {
  // "" when the object has no id (the reference then cannot be written).
  std::function<std::string(const GameObject*)> idOf;
};

std::string JsonTypeName(const nlohmann::json& j);
// Layer index by name from the project settings, -1 when unknown.
int LayerByName(const std::string& name);

template <class T, class Enable = void>
struct FieldCodec;

// A type that settings can hold, and one that can also be written back.
template <class T>
concept Decodable = requires(const nlohmann::json& j, T& v, LoadContext& c, std::string& e) {
  { FieldCodec<T>::Decode(j, v, c, e) } -> std::convertible_to<bool>;
};
template <class T>
concept Encodable = requires(const T& v, nlohmann::json& j, EncodeContext& c, std::string& e) {
  { FieldCodec<T>::Encode(v, j, c, e) } -> std::convertible_to<bool>;
};

namespace detail {
inline bool Fail(std::string& err, const char* expected, const nlohmann::json& j) {
  err = std::string("expected ") + expected + ", got " + JsonTypeName(j);
  return false;
}
bool DecodeFloats(const nlohmann::json& j, float* out, size_t n, std::string& err);
// A number that stays finite as a float (1e300 would turn into infinity).
bool DecodeFloat(const nlohmann::json& j, float& out, std::string& err);
// A float as the shortest decimal that reads back to it (0.1f is written 0.1).
double Shortest(float f);
nlohmann::json Floats(std::initializer_list<float> f);
}  // namespace detail

// Plain values encode as themselves.
template <class T>
struct PlainCodec {
  static bool Encode(const T& v, nlohmann::json& out, EncodeContext&, std::string&) {
    out = v;
    return true;
  }
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
  static const char* Name() { return "bool"; }
  static bool Decode(const nlohmann::json& j, bool& out, LoadContext&, std::string& err) {
    if (!j.is_boolean()) return detail::Fail(err, "a boolean", j);
    out = j.get<bool>();
    return true;
  }
};

template <>
struct FieldCodec<int> : PlainCodec<int> {
  static const char* Name() { return "int"; }
  static bool Decode(const nlohmann::json& j, int& out, LoadContext&, std::string& err) {
    if (!j.is_number_integer()) return detail::Fail(err, "an integer", j);
    // Read unsigned values as such: a huge one must not wrap into range.
    long long v = j.is_number_unsigned() && j.get<unsigned long long>() > INT32_MAX ? INT64_MAX : j.get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) {
      err = "integer out of range";
      return false;
    }
    out = static_cast<int>(v);
    return true;
  }
};

template <>
struct FieldCodec<float> {
  static const char* Name() { return "float"; }
  static bool Encode(const float& v, nlohmann::json& out, EncodeContext&, std::string&) {
    out = detail::Shortest(v);
    return true;
  }
  static bool Decode(const nlohmann::json& j, float& out, LoadContext&, std::string& err) {
    if (!j.is_number()) return detail::Fail(err, "a number", j);
    return detail::DecodeFloat(j, out, err);
  }
};

template <>
struct FieldCodec<double> : PlainCodec<double> {
  static const char* Name() { return "double"; }
  static bool Decode(const nlohmann::json& j, double& out, LoadContext&, std::string& err) {
    if (!j.is_number()) return detail::Fail(err, "a number", j);
    out = j.get<double>();
    if (!std::isfinite(out)) return err = "number out of range", false;
    return true;
  }
};

template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
  static const char* Name() { return "string"; }
  static bool Decode(const nlohmann::json& j, std::string& out, LoadContext&, std::string& err) {
    if (!j.is_string()) return detail::Fail(err, "a string", j);
    out = j.get<std::string>();
    return true;
  }
};

template <>
struct FieldCodec<Vec2> {
  static const char* Name() { return "Vec2"; }
  static bool Decode(const nlohmann::json& j, Vec2& out, LoadContext&, std::string& err) {
    float f[2];
    if (!detail::DecodeFloats(j, f, 2, err)) return false;
    out = {f[0], f[1]};
    return true;
  }
  static bool Encode(const Vec2& v, nlohmann::json& out, EncodeContext&, std::string&) {
    out = detail::Floats({v.x, v.y});
    return true;
  }
};

template <>
struct FieldCodec<Vec3> {
  static const char* Name() { return "Vec3"; }
  static bool Decode(const nlohmann::json& j, Vec3& out, LoadContext&, std::string& err) {
    float f[3];
    if (!detail::DecodeFloats(j, f, 3, err)) return false;
    out = {f[0], f[1], f[2]};
    return true;
  }
  static bool Encode(const Vec3& v, nlohmann::json& out, EncodeContext&, std::string&) {
    out = detail::Floats({v.x, v.y, v.z});
    return true;
  }
};

// [x, y, z] Euler degrees, or [x, y, z, w] quaternion (written back as the quaternion, exact).
template <>
struct FieldCodec<Quat> {
  static const char* Name() { return "rotation"; }
  static bool Decode(const nlohmann::json& j, Quat& out, LoadContext&, std::string& err) {
    float f[4];
    if (j.is_array() && j.size() == 4) {
      if (!detail::DecodeFloats(j, f, 4, err)) return false;
      // Normalising a zero quaternion would give no rotation at all, or NaN.
      if (f[0] * f[0] + f[1] * f[1] + f[2] * f[2] + f[3] * f[3] < 1e-12f)
        return err = "a zero quaternion is no rotation", false;
      out = Quat{f[0], f[1], f[2], f[3]}.Normalized();
      return true;
    }
    if (!detail::DecodeFloats(j, f, 3, err)) {
      err = "expected [x, y, z] Euler degrees or an [x, y, z, w] quaternion";
      return false;
    }
    out = Quat::Euler({f[0], f[1], f[2]});
    return true;
  }
  static bool Encode(const Quat& q, nlohmann::json& out, EncodeContext&, std::string&) {
    out = detail::Floats({q.x, q.y, q.z, q.w});
    return true;
  }
};

// [r, g, b] or [r, g, b, a], each 0..1, or "#rrggbb" / "#rrggbbaa"; written as [r, g, b, a].
template <>
struct FieldCodec<Color> {
  static const char* Name() { return "colour"; }
  static bool Decode(const nlohmann::json& j, Color& out, LoadContext&, std::string& err);
  static bool Encode(const Color& c, nlohmann::json& out, EncodeContext&, std::string&) {
    out = detail::Floats({c.r, c.g, c.b, c.a});
    return true;
  }
};

// A list of layer names, or the mask as an integer (written as the integer).
template <>
struct FieldCodec<LayerMask> {
  static const char* Name() { return "layer mask"; }
  static bool Decode(const nlohmann::json& j, LayerMask& out, LoadContext&, std::string& err);
  static bool Encode(const LayerMask& m, nlohmann::json& out, EncodeContext&, std::string&) {
    out = m.value;
    return true;
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static std::string Name() { return std::string("list of ") + FieldCodec<T>::Name(); }
  static bool Decode(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx, std::string& err) {
    if (!j.is_array()) return detail::Fail(err, "a list", j);
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      if (!FieldCodec<T>::Decode(j[i], out[i], ctx, err)) {
        err = "item " + std::to_string(i) + ": " + err;
        return false;
      }
    }
    return true;
  }
  static bool Encode(const std::vector<T>& v, nlohmann::json& out, EncodeContext& ctx, std::string& err)
    requires Encodable<T>
  {
    out = nlohmann::json::array();
    for (size_t i = 0; i < v.size(); ++i) {
      nlohmann::json item;
      if (!FieldCodec<T>::Encode(v[i], item, ctx, err)) {
        err = "item " + std::to_string(i) + ": " + err;
        return false;
      }
      out.push_back(std::move(item));
    }
    return true;
  }
};

// Assets (clips, materials, templates...): a type with
//   static std::shared_ptr<T> LoadAsset(const std::string& path, std::string& err);
// is read from a path under assets/. Loaded once per path and engine, and shared.
template <class T>
concept LoadableAsset = requires(const std::string& p, std::string& e) {
  { T::LoadAsset(p, e) } -> std::convertible_to<std::shared_ptr<T>>;
};

namespace detail {
// The running engine's cache of assets by path (one per engine: two engines never share
// an asset, and a changed file is read again by the next engine).
struct AssetCache {
  std::map<std::string, std::weak_ptr<void>> byPath;
  std::map<const void*, std::pair<std::string, std::weak_ptr<void>>> pathOf;
  // Held for the engine's life, not only while in use (templates every scene load places).
  std::vector<std::shared_ptr<void>> kept;
};
AssetCache& CurrentAssetCache(const std::type_info& type);

// The asset at `path` from the running engine's cache, loaded and recorded on a miss (`keep`:
// held for the engine's life from then on, also when a field's load got it first). Null with
// `err` when it cannot be loaded.
template <LoadableAsset T>
std::shared_ptr<T> CachedAsset(const std::string& path, std::string& err, bool keep = false) {
  AssetCache& cache = CurrentAssetCache(typeid(T));
  if (auto hit = std::static_pointer_cast<T>(cache.byPath[path].lock())) {
    // First loaded for a component field, now asked to be kept: kept from now on.
    if (keep && std::none_of(cache.kept.begin(), cache.kept.end(), [&](auto& k) { return k == hit; }))
      cache.kept.push_back(hit);
    return hit;
  }
  std::shared_ptr<T> asset = T::LoadAsset(path, err);
  if (!asset) {
    if (err.empty()) err = "cannot load asset '" + path + "'";
    return nullptr;
  }
  cache.byPath[path] = asset;
  cache.pathOf[asset.get()] = {path, asset};
  if (keep) cache.kept.push_back(asset);
  return asset;
}
}  // namespace detail

// The running engine reads every asset path again at its next use (its file changed); assets
// in use stay as they are.
void ForgetAssetPaths();

template <LoadableAsset T>
struct FieldCodec<std::shared_ptr<T>> {
  static const char* Name() { return "asset path"; }
  static bool Decode(const nlohmann::json& j, std::shared_ptr<T>& out, LoadContext&, std::string& err) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    if (!j.is_string()) return detail::Fail(err, "an asset path", j);
    out = detail::CachedAsset<T>(j.get_ref<const std::string&>(), err);
    return out != nullptr;
  }
  // The path it was loaded from; an asset made in code has none and cannot be written.
  static bool Encode(const std::shared_ptr<T>& v, nlohmann::json& out, EncodeContext&, std::string& err) {
    if (!v) {
      out = nullptr;
      return true;
    }
    detail::AssetCache& cache = detail::CurrentAssetCache(typeid(T));
    auto it = cache.pathOf.find(v.get());
    if (it == cache.pathOf.end() || it->second.second.lock().get() != v.get()) {
      err = "the asset was not loaded from a file";
      return false;
    }
    out = it->second.first;
    return true;
  }
};

}  // namespace engine
