/*
 * Formats events as JSON lines and writes them from a trace listener held for the writer's
 * lifetime.
 */
#include "engine/runtime/trace_writer.h"

namespace engine {

TraceWriter::TraceWriter(Trace& trace, std::ostream& out) : trace_(trace), out_(out) {
  listener_ = trace_.AddListener([this](const nlohmann::json& e) {
    out_ << Line(e) << '\n';
    out_.flush();
    ++lines_;
  });
}

// The listener captures this, so it must not outlive the writer.
TraceWriter::~TraceWriter() { trace_.RemoveListener(listener_); }

std::string TraceWriter::Line(const nlohmann::json& event) {
  return event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
