#pragma once
// Writes every event of a trace as one line of JSON (JSON Lines) to a stream, for scenario
// runs. Guarantees: one complete line per event, flushed as it is written, so a run that dies
// still leaves every earlier event; never throws on text that is not valid UTF-8 (such bytes
// are written as U+FFFD), so a bad label or host payload cannot end the run.
// Assumes the stream outlives the writer; the writer stops listening when destroyed.
#include <ostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/runtime/trace.h"

namespace engine {

class TraceWriter {
 public:
  TraceWriter(Trace& trace, std::ostream& out);
  ~TraceWriter();
  TraceWriter(const TraceWriter&) = delete;
  TraceWriter& operator=(const TraceWriter&) = delete;

  // One event as its line, without the line break.
  static std::string Line(const nlohmann::json& event);
  long linesWritten() const { return lines_; }

 private:
  Trace& trace_;
  std::ostream& out_;
  int listener_ = 0;
  long lines_ = 0;
};

}  // namespace engine
