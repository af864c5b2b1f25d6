/*
 * Streams an engine's trace events to a file, one line each. Call Open, then Attach, then Finish,
 * which adds the summary and reports write errors.
 */
#include "app/trace_file.h"

#include "app/scenario_runner.h"
#include "engine/runtime/trace_writer.h"

namespace app {

TraceFile::~TraceFile() {
  // The listener captures `this`, so it must not outlive the object; the engine must still exist
  // here.
  if (engine_ && listener_) engine_->trace().RemoveListener(listener_);
}

bool TraceFile::Open(const std::filesystem::path& file, std::string& err) {
  file_ = file;
  out_.open(file, std::ios::binary | std::ios::trunc);
  if (!out_) {
    err = "cannot write the trace " + file.string();
    return false;
  }
  return true;
}

void TraceFile::Attach(engine::Engine& e) {
  if (!out_.is_open()) return;
  engine_ = &e;
  listener_ = e.trace().AddListener([this](const nlohmann::json& ev) { out_ << engine::TraceWriter::Line(ev) << '\n'; });
}

bool TraceFile::Finish(std::string& err) {
  if (!out_.is_open()) return true;
  if (engine_) {
    const nlohmann::json summary = ScenarioRunner::Summary(*engine_);
    // Emitted while the listener is still attached, which is how the summary reaches the file.
    engine_->trace().Emit("summary", [&](nlohmann::json& j) {
      for (auto& [k, v] : summary.items()) j[k] = v;
    });
    engine_->trace().RemoveListener(listener_);
    listener_ = 0;
  }
  out_.close();
  // Stream errors stick, so this also catches earlier failed lines.
  if (out_.fail()) {
    err = "cannot finish writing the trace " + file_.string();
    return false;
  }
  return true;
}

}  // namespace app
