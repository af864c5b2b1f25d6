#pragma once
// Enums as settings, from one table of names:
//
//   enum class Axis { X, Y, Z };
//   ENGINE_ENUM(Axis, "axis", {"X", Axis::X}, {"Y", Axis::Y}, {"Z", Axis::Z})
//
// (at global namespace scope, right after the enum in its header: code that reads the enum
// as a setting must see the table). Scene JSON: the name ("Y"), written back as the name.
// Anything else is refused, listing the names:
//   unknown axis 'W' (expected "X", "Y" or "Z")
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/runtime/field_codec.h"

namespace engine {

template <class E>
struct EnumTable;  // specialised by ENGINE_ENUM

template <class E>
concept TabledEnum = std::is_enum_v<E> && requires {
  EnumTable<E>::kLabel;
  EnumTable<E>::kValues;
};

template <TabledEnum E>
struct FieldCodec<E> {
  static const char* Name() { return EnumTable<E>::kLabel; }
  static bool Decode(const nlohmann::json& j, E& out, LoadContext&, std::string& err) {
    for (const auto& [name, value] : EnumTable<E>::kValues) {
      if (j.is_string() && j.get<std::string>() == name) {
        out = value;
        return true;
      }
    }
    err = "unknown " + std::string(Name()) + " " + (j.is_string() ? "'" + j.get<std::string>() + "'" : j.dump()) +
          " (expected ";
    size_t n = std::size(EnumTable<E>::kValues);
    for (size_t i = 0; i < n; ++i)
      err += std::string(i == 0 ? "" : i + 1 == n ? " or " : ", ") + "\"" + EnumTable<E>::kValues[i].first + "\"";
    err += ")";
    return false;
  }
  static bool Encode(const E& v, nlohmann::json& out, EncodeContext&, std::string& err) {
    for (const auto& [name, value] : EnumTable<E>::kValues)
      if (value == v) {
        out = name;
        return true;
      }
    err = std::string("a ") + Name() + " value outside its table";
    return false;
  }
};

}  // namespace engine

#define ENGINE_ENUM(E, label, ...)                                            \
  template <>                                                                 \
  struct engine::EnumTable<E> {                                               \
    static constexpr const char* kLabel = label;                              \
    static constexpr std::pair<const char*, E> kValues[] = {__VA_ARGS__};     \
  };
