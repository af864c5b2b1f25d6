#pragma once
// Information and error lines: to stderr (unless muted) and to the trace as "log" events.
#include <string>
#include <string_view>

namespace engine {

class Log {
 public:
  static void Info(std::string_view message);
  static void Error(std::string_view message);
  // Tests and scenario runs mute stderr; the trace still receives every line.
  static void SetStderr(bool on);
};

}  // namespace engine
