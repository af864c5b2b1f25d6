/*
 * Reads one key of a JSON object into a typed output, checking presence first, then type and
 * range, and writes the output once the value has passed. The readers share Missing for the
 * presence test and turn its result into their own: success for an optional field, failure for a
 * required one. OnlyKeys works the other way round, from the object's keys to the allowed list.
 */
#include "app/scenario_fields.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace app::fields {

namespace {

bool Missing(const nlohmann::json& j, const char* key, bool required, std::string& err) {
  // A key holding null counts as present, so it goes on to fail the caller's type check.
  if (j.contains(key)) return false;
  if (required) err = std::string("missing '") + key + "'";
  return true;
}

}  // namespace

bool Point(const nlohmann::json& j, const char* key, engine::Vec2& out, std::string& err, bool required) {
  if (Missing(j, key, required, err)) return !required;
  const auto& v = j[key];
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
    err = std::string("'") + key + "' must be a screen point [x, y]";
    return false;
  }
  double x = v[0].get<double>(), y = v[1].get<double>();
  // A finger may start off the screen, but a point beyond this is a typo (and 1e300 would
  // turn into an infinite float).
  constexpr double kFar = 1e6;
  // Written as a negated <= so that NaN, which fails every comparison, is refused too.
  if (!(std::fabs(x) <= kFar) || !(std::fabs(y) <= kFar)) {
    err = std::string("'") + key + "' must be pixels within 1000000 of the screen's origin";
    return false;
  }
  out = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

bool Int(const nlohmann::json& j, const char* key, int& out, int min, int max, std::string& err, bool required) {
  if (Missing(j, key, required, err)) return !required;
  const auto& v = j[key];
  // An unsigned value read as signed would wrap (18446744073709551615 is not -1).
  if (!v.is_number_integer() || (v.is_number_unsigned() && v.get<unsigned long long>() > INT64_MAX) ||
      v.get<long long>() < min || v.get<long long>() > max) {
    err = std::string("'") + key + "' must be an integer from " + std::to_string(min) + " to " + std::to_string(max);
    return false;
  }
  // Cannot narrow: the value lies between min and max, which are ints themselves.
  out = static_cast<int>(v.get<long long>());
  return true;
}

bool Number(const nlohmann::json& j, const char* key, double& out, double min, double max, std::string& err,
            bool required) {
  if (Missing(j, key, required, err)) return !required;
  const auto& v = j[key];
  // Both bounds are included, and integers pass as numbers.
  if (!v.is_number() || !(v.get<double>() >= min && v.get<double>() <= max)) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "' must be a number from %g to %g", min, max);
    err = std::string("'") + key + buf;
    return false;
  }
  out = v.get<double>();
  return true;
}

bool String(const nlohmann::json& j, const char* key, std::string& out, std::string& err, bool required) {
  if (Missing(j, key, required, err)) return !required;
  const auto& v = j[key];
  // The type test has to come first, because get<std::string> throws on any other type.
  if (!v.is_string() || v.get<std::string>().empty()) {
    err = std::string("'") + key + "' must be a non-empty string";
    return false;
  }
  out = v.get<std::string>();
  return true;
}

bool OnlyKeys(const nlohmann::json& j, std::initializer_list<const char*> allowed, std::string& err) {
  for (auto& [k, v] : j.items()) {
    if (k == "do") continue;
    bool ok = false;
    for (const char* a : allowed) ok = ok || k == a;
    if (!ok) {
      err = "unknown field '" + k + "'";
      return false;
    }
  }
  return true;
}

}  // namespace app::fields
