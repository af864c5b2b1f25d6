#pragma once
// Information and error lines: to stderr (unless muted) and to the trace of the calling thread's
// engine as "log" events. Safe from any thread; a line over InputLimits::kMaxLogLineBytes is
// cut, with a note of its full length.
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
