/*
 * Turns scene JSON into floats, colours and layer masks, and keeps the asset caches that the
 * header's asset codec works through. The decoders report failure by returning false with a
 * message in err. Colour lists go through DecodeFloats, which passes each item to DecodeFloat for
 * the range check, while layer names are resolved through the project settings. Encoding uses
 * Floats, which rounds each value through Shortest.
 */
#include "engine/runtime/field_codec.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <typeindex>

#include "engine/runtime/per_engine.h"
#include "engine/runtime/project_settings.h"

namespace engine {

std::string JsonTypeName(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::number_float: return "a number";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "an integer";
    default: return "an unknown value";
  }
}

namespace {
struct AssetCaches {
  std::map<std::type_index, detail::AssetCache> byType;
};
}  // namespace

// The first request for a type creates its empty cache. Map nodes do not move, so the returned
// reference stays valid when loading one asset adds a cache for another type.
detail::AssetCache& detail::CurrentAssetCache(const std::type_info& type) {
  return PerEngine<AssetCaches>().byType[type];
}

// pathOf is left alone, so an asset still in use can still be written back as its path.
void ForgetAssetPaths() {
  for (auto& [type, cache] : PerEngine<AssetCaches>().byType) {
    cache.byPath.clear();
    cache.kept.clear();
  }
}

int LayerByName(const std::string& name) { return ProjectSettings::Get().LayerIndex(name); }

bool detail::DecodeFloats(const nlohmann::json& j, float* out, size_t n, std::string& err) {
  if (!j.is_array() || j.size() != n) {
    err = "expected a list of " + std::to_string(n) + " numbers, got " + JsonTypeName(j);
    return false;
  }
  // Items before a bad one have already been written to out, so callers pass a scratch array.
  for (size_t i = 0; i < n; ++i) {
    if (!j[i].is_number()) {
      err = "expected a list of " + std::to_string(n) + " numbers, item " + std::to_string(i) + " is " +
            JsonTypeName(j[i]);
      return false;
    }
    std::string e;
    if (!DecodeFloat(j[i], out[i], e)) {
      err = "item " + std::to_string(i) + ": " + e;
      return false;
    }
  }
  return true;
}

// Callers check is_number first, as get<double> throws on a string. The range is tested on the
// double, before the narrowing cast.
bool detail::DecodeFloat(const nlohmann::json& j, float& out, std::string& err) {
  double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    err = "number " + j.dump() + " out of range";
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

// Widening 0.1f directly would give about 0.100000001; going through the text "0.1" gives the
// double 0.1.
double detail::Shortest(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf - 1, f);
  *r.ptr = 0;
  return std::strtod(buf, nullptr);
}

nlohmann::json detail::Floats(std::initializer_list<float> f) {
  nlohmann::json out = nlohmann::json::array();
  for (float v : f) out.push_back(Shortest(v));
  return out;
}

bool FieldCodec<Color>::Decode(const nlohmann::json& j, Color& out, LoadContext&, std::string& err) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Checking every digit first keeps stoi from throwing. "#ff8000" gives 1, 128/255 (about
    // 0.502), 0 and alpha 1.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      auto byte = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.f; };
      out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.f};
      return true;
    }
    err = "expected a colour \"#rrggbb\" or [r, g, b, a], got \"" + s + "\"";
    return false;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha stays 1 when the list has three items.
    float f[4] = {1, 1, 1, 1};
    if (!detail::DecodeFloats(j, f, j.size(), err)) return false;
    out = {f[0], f[1], f[2], f[3]};
    return true;
  }
  return detail::Fail(err, "a colour \"#rrggbb\" or [r, g, b, a]", j);
}

bool FieldCodec<LayerMask>::Decode(const nlohmann::json& j, LayerMask& out, LoadContext&, std::string& err) {
  if (j.is_number_unsigned() || (j.is_number_integer() && j.get<long long>() >= 0)) {
    if (j.get<unsigned long long>() > 0xffffffffull) {
      err = "layer mask " + j.dump() + " does not fit in 32 layers";
      return false;
    }
    out = LayerMask(static_cast<uint32_t>(j.get<unsigned long long>()));
    return true;
  }
  if (!j.is_array()) return detail::Fail(err, "a list of layer names", j);
  // Layers 0 and 3 give 1 | 8 = 9; an empty list gives 0, and a repeated name changes nothing.
  uint32_t v = 0;
  for (auto& n : j) {
    if (!n.is_string()) return detail::Fail(err, "a layer name", n);
    int idx = LayerByName(n.get<std::string>());
    if (idx < 0) {
      err = "unknown layer '" + n.get<std::string>() + "'";
      return false;
    }
    v |= 1u << idx;
  }
  out = LayerMask(v);
  return true;
}

}  // namespace engine
