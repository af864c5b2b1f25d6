#pragma once
// The quick way from JSON text to a value, for the well-formed files the game reads by the
// hundred (scenes, templates, materials).
// Guarantees: a text it accepts gives exactly the value the general parser gives (same types,
// numbers, last of duplicate keys); it never throws and never recurses per nesting level.
// It accepts less than the general parser: "\u" escapes, a byte-order mark, numbers that are
// not finite doubles and anything malformed are declined (false), and the caller then takes
// the general parser, which also words the errors.
// How: one pass over the bytes with an explicit stack of open containers, values built in place.
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonParser {
 public:
  // False when declined; `out` is then unspecified.
  static bool Parse(std::string_view text, int maxDepth, nlohmann::json& out);
};

}  // namespace engine
